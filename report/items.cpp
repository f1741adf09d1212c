/*
 * Implements positioned report items: controls whose bounds are relative to their parent, texts,
 * and lines. Each prints itself through a TReportWriter and saves and loads its properties in a
 * fixed order. Print works out the display mode, sets the writer's allow mode, then calls
 * PrintSelf and PrintChildren. Every SaveProperties and LoadProperties calls its base first, so a
 * subclass's fields follow its base's in the stream, and each pair must keep the same field order.
 * CreateItem makes an item of a named class under a component, names it and places it.
 */
#include "report/items.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "report/arena.h"
#include "document_private.h"

namespace quorvel::report {

using internal::ClassBaseName;
using internal::CodeOfClass;
using internal::MakeComponent;
using internal::SameLength;

// --- TReportControl -----------------------------------------------------------------------

void TReportControl::SetLeft(double v) {
  // Each bound setter stores the value only when it differs from the current one beyond
  // SameLength's tolerance, so a near-equal value leaves the stored one as it was.
  if (!SameLength(v, left_)) left_ = v;
}
void TReportControl::SetTop(double v) {
  if (!SameLength(v, top_)) top_ = v;
}
void TReportControl::SetWidth(double v) {
  if (!SameLength(v, width_)) width_ = v;
}
void TReportControl::SetHeight(double v) {
  if (!SameLength(v, height_)) height_ = v;
}

// Adds the left offsets up the chain of parent controls; the recursion stops at the first parent
// that is not a control, which counts as 0. Example: left 0.5 inside a control at 1.0 whose parent
// is not a control gives 1.5.
double TReportControl::AbsoluteLeft() const {
  auto* parent = (Parent() ? Parent()->AsControl() : nullptr);
  return left_ + (parent ? parent->AbsoluteLeft() : 0.0);
}

double TReportControl::AbsoluteTop() const {
  auto* parent = (Parent() ? Parent()->AsControl() : nullptr);
  return top_ + (parent ? parent->AbsoluteTop() : 0.0);
}

void TReportControl::Print(TReportWriter& writer) {
  if (!Visible()) return;
  // Only the immediate parent control's own setting is read, not resolved further up: a parent
  // that is itself doParent, or no parent control at all, counts as doAll.
  TDisplayOn mode = display_on_;
  if (mode == doParent) {
    auto* parent = (Parent() ? Parent()->AsControl() : nullptr);
    mode = parent ? parent->display_on_ : doAll;
    if (mode == doParent) mode = doAll;
  }
  writer.SetAllowMode(mode == doPreviewOnly   ? amPreviewOnly
                      : mode == doPrinterOnly ? amPrinterOnly
                                              : amAll);
  // The before- and after-print events are never assigned in this program.
  PrintSelf(writer);
  // Children are printed after PrintSelf, so they draw after their parent.
  PrintChildren(writer);
}

// The field order here must match LoadProperties exactly, because the stream carries no field
// tags.
void TReportControl::SaveProperties(ByteWriter& out) const {
  TReportComponent::SaveProperties(out);
  out.F64(left_);
  out.F64(top_);
  out.F64(width_);
  out.F64(height_);
  out.U8(display_on_);
  out.I32(anchor_);
  out.I32(mirror_);
}

void TReportControl::LoadProperties(ByteReader& in) {
  TReportComponent::LoadProperties(in);
  left_ = in.F64();
  top_ = in.F64();
  width_ = in.F64();
  height_ = in.F64();
  display_on_ = static_cast<TDisplayOn>(in.U8());
  anchor_ = in.I32();
  mirror_ = in.I32();
}

// --- Texts --------------------------------------------------------------------------------

void TReportCustomText::SaveProperties(ByteWriter& out) const {
  // Text fields follow the control's; the font is written field by field, with its name as a plain
  // string.
  TReportControl::SaveProperties(out);
  out.String(text_);
  out.String(font_.Name.str());
  out.I32(font_.Size);
  out.U8(font_.Style);
  out.I32(font_.Color);
  out.U8(font_.Pitch);
  out.U8(font_.Charset);
  out.U8(justify_);
}

void TReportCustomText::LoadProperties(ByteReader& in) {
  TReportControl::LoadProperties(in);
  text_ = in.String();
  // Assigning the read string to a FontName interns it, so equal names loaded from many items
  // share one copy.
  font_.Name = in.String();
  font_.Size = in.I32();
  font_.Style = in.U8();
  font_.Color = in.I32();
  font_.Pitch = static_cast<TFontPitch>(in.U8());
  font_.Charset = in.U8();
  justify_ = static_cast<TPrintJustify>(in.U8());
}

// A new text defaults to a width of 1.0.
TReportText::TReportText(TReportComponent* owner) : TReportCustomText(owner) { width_ = 1.0; }

// The height comes from the font size, not from height_: a 10-point font gives 10 / 60 ≈ 0.167.
double TReportText::Height() const { return std::abs(font_.Size) / 60.0; }

void TReportText::PrintSelf(TReportWriter& writer) {
  std::string_view text = text_.view();
  writer.SelectFont(font_);
  writer.SetFontRotation(rotation_);
  writer.SetTextLineTop(AbsoluteTop());
  std::string truncated;
  // Drops one character at a time from the end, measuring the whole string again each time, until
  // it fits within Width() plus the tolerance; a text too wide even for its first character ends
  // empty.
  if (truncate_) {
    truncated = text;
    while (!truncated.empty() && writer.TextWidth(truncated) > Width() + kLengthTolerance) {
      truncated.pop_back();
    }
    text = truncated;
  }
  // Texts print with no inner margin.
  writer.PrintJustified(text, justify_, AbsoluteLeft(), Width(), 0);
}

void TReportText::SaveProperties(ByteWriter& out) const {
  TReportCustomText::SaveProperties(out);
  out.U8(truncate_ ? 1 : 0);
  out.I32(rotation_);
}

void TReportText::LoadProperties(ByteReader& in) {
  TReportCustomText::LoadProperties(in);
  truncate_ = in.U8() != 0;
  rotation_ = in.I32();
}

// --- Graphics and lines -------------------------------------------------------------------

void TReportGraphic::SolidifyIfWide() {
  // Any width above one pixel, or any width in points, forces a solid style; only lines of at most
  // one pixel keep dashes or dots. Both width setters call this after storing.
  if (line_width_ > 1 || line_width_type_ != wtPixels) line_style_ = psSolid;
}

void TReportGraphic::SetLineWidth(double w) {
  line_width_ = w;
  SolidifyIfWide();
}

void TReportGraphic::SetLineWidthType(TLineWidthType t) {
  line_width_type_ = t;
  SolidifyIfWide();
}

void TReportGraphic::SelectPen(TReportWriter& writer) const {
  // A zero width selects a clear pen, so nothing is drawn.
  if (line_width_ == 0) {
    writer.SetPen(pen_color_, psClear, pen_mode_, 0);
    return;
  }
  // Pixel widths are rounded (0.8 gives 1); point widths use the writer's negative encoding: 1.5
  // pt gives lround(208.33) = 208, so -208 - 10000 = -10208.
  int width = line_width_type_ == wtPixels
                  ? static_cast<int>(std::lround(line_width_))
                  : -static_cast<int>(std::lround(line_width_ * 10000 / 72)) - 10000;
  writer.SetPen(pen_color_, line_style_, pen_mode_, width);
}

void TReportGraphic::SaveProperties(ByteWriter& out) const {
  TReportControl::SaveProperties(out);
  out.I32(pen_color_);
  out.U8(line_style_);
  out.U8(pen_mode_);
  out.F64(line_width_);
  out.U8(line_width_type_);
}

void TReportGraphic::LoadProperties(ByteReader& in) {
  TReportControl::LoadProperties(in);
  pen_color_ = in.I32();
  line_style_ = static_cast<TPenStyle>(in.U8());
  pen_mode_ = static_cast<TPenMode>(in.U8());
  line_width_ = in.F64();
  line_width_type_ = static_cast<TLineWidthType>(in.U8());
}

// A general line defaults to a 1 by 1 box, drawn along its diagonal.
TReportLine::TReportLine(TReportComponent* owner) : TReportGraphic(owner) {
  width_ = 1.0;
  height_ = 1.0;
}

void TReportLine::PrintSelf(TReportWriter& writer) {
  SelectPen(writer);
  // nesw_ draws from the bottom-left corner up to the top-right; otherwise from the top-left down
  // to the bottom-right.
  if (nesw_) {
    writer.MoveTo(AbsoluteLeft(), AbsoluteBottom());
    writer.LineTo(AbsoluteRight(), AbsoluteTop());
  } else {
    writer.MoveTo(AbsoluteLeft(), AbsoluteTop());
    writer.LineTo(AbsoluteRight(), AbsoluteBottom());
  }
}

void TReportLine::SaveProperties(ByteWriter& out) const {
  TReportGraphic::SaveProperties(out);
  out.U8(nesw_ ? 1 : 0);
}

void TReportLine::LoadProperties(ByteReader& in) {
  TReportGraphic::LoadProperties(in);
  nesw_ = in.U8() != 0;
}

// A zero height makes the diagonal horizontal.
TReportHLine::TReportHLine(TReportComponent* owner) : TReportLine(owner) {
  width_ = 1.0;
  height_ = 0.0;
}

// A zero width makes the diagonal vertical.
TReportVLine::TReportVLine(TReportComponent* owner) : TReportLine(owner) {
  width_ = 0.0;
  height_ = 1.0;
}

// --- Item creation ------------------------------------------------------------------------

namespace {
// The base of an item class's generated names ("Text" for TReportText), without working it
// out from the class name for each of a book's items.
std::string_view ItemBaseName(uint8_t code, std::string_view class_name, std::string& other) {
  // The four fixed codes return literals; any other class derives its base through ClassBaseName
  // into `other`, which the caller must keep alive while the returned view is used.
  switch (code) {
    case internal::kText:
      return "Text";
    case internal::kHLine:
      return "HLine";
    case internal::kVLine:
      return "VLine";
    case internal::kLine:
      return "Line";
    default:
      other = ClassBaseName(class_name);
      return other;
  }
}
}  // namespace

// The new item is owned by `on` when `on` is a project item, otherwise by on's owner, while its
// parent is `on` in both cases.
TReportControl* CreateItem(TReportComponent& on, std::string_view class_name,
                           std::string_view requested_name, double left, double top, double width,
                           double height) {
  TReportComponent* owner = on.IsProjectItem() ? &on : on.Owner();
  // The check runs before anything is made, so a refused parent leaves the document unchanged.
  if (!on.AcceptsChildren()) {
    throw EReportClass(std::string("Class cannot accept children classes: \"") + on.ClassName() +
                       "\"");
  }
  const uint8_t code = CodeOfClass(class_name);
  // in_project lives until the function returns, so the making and adding below all happen inside
  // this scope on the owner's arena.
  Arena::Scope in_project(ArenaOf(*owner));
  std::unique_ptr<TReportComponent> made = MakeComponent(code, owner);
  TReportControl* item = made->AsControl();
  // For a class that is not a control, `made` is destroyed here without ever being added to the
  // owner.
  if (!item) throw EReportClass("Not a positioned item class: \"" + std::string(class_name) + "\"");
  // The requested name is used only when it is non-empty and no component under the owner already
  // has it; otherwise the item gets a free name built from its class's base name.
  if (!requested_name.empty() && !owner->FindComponent(requested_name)) {
    owner->AddOwned(std::move(made));
    item->SetName(requested_name);
  } else {
    std::string other;
    owner->AddOwnedWithFreeName(std::move(made), ItemBaseName(code, class_name, other));
  }
  item->SetParent(&on);
  item->SetLeft(left);
  item->SetTop(top);
  // A zero width or height keeps the class default (a text's width of 1.0, an HLine's zero
  // height); left and top are always set.
  if (width != 0) item->SetWidth(width);
  if (height != 0) item->SetHeight(height);
  return item;
}

}  // namespace quorvel::report
