/*
 * Builds the PDF for a replayed page recording. Render hands the recording to a TPageStreamReader
 * bound to this renderer, and the methods below then build each page's content string through
 * PdfContent while keeping measurements in written_. BeginPage stores a page's content when the
 * next page begins, and EndDocument stores the last one. Colour, dash and width operators are
 * written again only when they differ from what the current page last wrote. RenderStream writes
 * through an atomic file, so a failed run leaves the target as it was. When a document was ended
 * before the fault, the finished PDF is kept under a ".partial" name.
 */
#include "report/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "pdf_writer_private.h"
#include "report/page_stream_reader.h"
#include "report/pdf_content.h"
#include "report/pdf_fonts.h"
#include "text/catalogue.h"

namespace quorvel::report {
namespace {

constexpr double kCircle = 0.5522847498307935;

// Matches "Courier" exactly or any name beginning "Courier-", so "Courier-Bold" is true and
// "CourierNew" is false. PrintText uses it to choose the wider padding.
bool IsCourier(std::string_view base) {
  return base == "Courier" || base.rfind("Courier-", 0) == 0;
}

}  // namespace

// When the variable is unset, this returns nullopt and leaves problem alone. An empty value, any
// non-digit (a sign included), an overflow or a value above kLastSourceDateEpoch also gives
// nullopt, and fills problem when problem is non-null.
std::optional<int64_t> SourceDateEpoch(std::string* problem) {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (!value) return std::nullopt;
  std::string_view text(value);
  int64_t seconds = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // from_chars stops at the first non-digit and would read "12abc" as 12, so the whole text is
  // checked separately.
  const bool digits_only = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
  if (!digits_only || r.ec != std::errc() || seconds > kLastSourceDateEpoch) {
    if (problem) {
      *problem = text::Fill(
          text::Tr(
              "SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to {1}, not \"{2}\""),
          {text::Number(kLastSourceDateEpoch), std::string(text)});
    }
    return std::nullopt;
  }
  return seconds;
}

// Writes v with exactly four decimals and returns the end pointer; p needs kMaxFixed4 bytes of
// room. For example, 12.34567 scales to 123456.7, so whole is 123456 and fraction is 0.7. It
// rounds up to n = 123457 and is written as "12.3457".
char* WriteFixed4(char* p, double v) {
  // Page coordinates, a few hundred thousand a book, take a short way: below a million the
  // scaled value is within 2e-6 of the exact one, so unless its fraction is near one half it
  // rounds the same as the exact decimal value of v would.
  const double magnitude = std::fabs(v);
  if (magnitude < 1e6) {
    const double scaled = magnitude * 10000.0;
    // Below 10^10 the conversion is exact and rounds down, as floor would, without a call.
    const uint64_t whole = static_cast<uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    // A fraction within 1e-3 of one half, or a magnitude of a million or more, falls through to
    // the exact conversion below.
    if (std::fabs(fraction - 0.5) > 1e-3) {
      const uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
      // signbit keeps the sign even when the value rounds to zero, so -0.00001 comes out as
      // "-0.0000".
      if (std::signbit(v)) *p++ = '-';
      p = std::to_chars(p, p + 24, n / 10000).ptr;
      const unsigned decimals = static_cast<unsigned>(n % 10000);
      p[0] = '.';
      p[1] = static_cast<char>('0' + decimals / 1000);
      p[2] = static_cast<char>('0' + decimals / 100 % 10);
      p[3] = static_cast<char>('0' + decimals / 10 % 10);
      p[4] = static_cast<char>('0' + decimals % 10);
      return p + 5;
    }
  }
  // Room for the largest double written out in full.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  // A result too long for the caller's kMaxFixed4 buffer, such as 1e300 written in full, is
  // replaced by "0.0000".
  if (r.ec != std::errc() || r.ptr - buf > kMaxFixed4) {
    std::memcpy(p, "0.0000", 6);
    return p + 6;
  }
  std::memcpy(p, buf, static_cast<size_t>(r.ptr - buf));
  return p + (r.ptr - buf);
}

void AppendFixed4(std::string& out, double v) {
  char buf[kMaxFixed4];
  out.append(buf, WriteFixed4(buf, v));
}

std::string FormatFixed4(double v) {
  std::string out;
  AppendFixed4(out, v);
  return out;
}

// Three significant digits in general form: 1.0 gives "1", 0.5 gives "0.5" and 1/3 gives "0.333".
std::string FormatG3(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
  return std::string(buf, r.ptr);
}

// Pads the magnitude to at least four digits and puts the sign in front: -7 gives "-0007", while
// 12345 stays "12345".
std::string FormatD4(int v) {
  std::string digits = text::Number(v < 0 ? -static_cast<long>(v) : v);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

// The low byte is red, then green, then blue, so 0x0000FF gives "1 0 0". A negative colour is
// treated as 0, which is black.
std::string FormatColor(TColor c) {
  if (c < 0) c = 0;
  return FormatG3((c & 0xFF) / 255.0) + " " + FormatG3(((c >> 8) & 0xFF) / 255.0) + " " +
         FormatG3(((c >> 16) & 0xFF) / 255.0);
}

// Puts a backslash before each parenthesis and backslash so the text can stand inside a PDF
// literal string: "a(b)" becomes "a\(b\)".
std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char ch : text) {
    if (ch == '(' || ch == ')' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  return out;
}

// Compares the name without regard to case and picks a form from bold + 2 × italic. A bold italic
// "Times New Roman" therefore becomes "Times-BoldItalic". Symbol and ZapfDingbats ignore bold and
// italic.
std::string MapFontName(std::string_view name, bool bold, bool italic) {
  static const char* const kHelvetica[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                           "Helvetica-BoldOblique"};
  static const char* const kCourier[] = {"Courier", "Courier-Bold", "Courier-Oblique",
                                         "Courier-BoldOblique"};
  static const char* const kTimes[] = {"Times-Roman", "Times-Bold", "Times-Italic",
                                       "Times-BoldItalic"};
  int form = (bold ? 1 : 0) + (italic ? 2 : 0);
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "courier" || lower == "courier new") return kCourier[form];
  if (lower == "times new roman" || lower == "timesroman") return kTimes[form];
  if (lower == "symbol") return "Symbol";
  if (lower == "zapfdingbats") return "ZapfDingbats";
  // "Arial" and every other name map to Helvetica (a print-ready file embeds its own font for
  // every name instead).
  return kHelvetica[form];
}

TRenderPDF::TRenderPDF() = default;
TRenderPDF::~TRenderPDF() = default;

// Takes the text from the first '.' in FileExtension up to the next ';', or to the end if there is
// none, so "*.pdf;*.PDF" gives ".pdf". With no dot at all, the name is returned unchanged.
std::string TRenderPDF::OutputName(std::string file_name) const {
  size_t dot = FileExtension.find('.');
  if (dot == std::string::npos) return file_name;
  size_t end = FileExtension.find(';', dot);
  return WithExtension(
      std::move(file_name),
      std::string_view(FileExtension).substr(dot, end == std::string::npos ? end : end - dot));
}

// Inserts ".partial" before the last extension: "out/book.pdf" gives "out/book.partial.pdf". A
// name with no extension, or one whose only dot starts it, such as "out/.pdf", gets the suffix at
// the end ("out/.pdf.partial").
std::string TRenderPDF::PartialName(const std::string& target) {
  size_t slash = target.find_last_of('/');
  size_t dot = target.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    return target + ".partial";
  }
  return target.substr(0, dot) + ".partial" + target.substr(dot);
}

void TRenderPDF::RenderStream(const uint8_t* data, size_t size, std::string file_name) {
  AtomicFileStream file(OutputName(std::move(file_name)), ReplaceExisting);
  // A damaged recording: the complete PDF of the pages replayed so far is kept apart from the
  // target, which stays as it was; a recording whose header cannot be read gives nothing.
  auto keep_partial = [&](const std::string& at) {
    std::string note = SourceName.empty()
                           ? text::Fill(text::Tr("{1}; {2} was not written"), {at, file.Target()})
                           : text::Fill(text::Tr("{1} of {2}; {3} was not written"),
                                        {at, SourceName, file.Target()});
    // document_ended_ becomes true only when EndDocument has written a whole PDF into the file;
    // until then there is nothing complete to keep.
    if (!document_ended_) return note;
    const std::string partial = PartialName(file.Target());
    try {
      // Moves the finished PDF to the partial name instead of the target.
      file.CommitAs(partial);
      note += text::Fill(text::Tr("; the {1} pages read before the fault are in {2}"),
                         {text::Number(last_page_count_), partial});
    } catch (const FileError&) {
      // That name is taken too: the pages are not kept.
    }
    return note;
  };
  // The file is committed only when Render returns normally; every exception leaves the block
  // before the commit. A read or report error is thrown again with the note added.
  try {
    Render(data, size, file);
  } catch (const FileError&) {
    throw;  // the half-written file is thrown away; the target stays as it was
  } catch (const StreamReadError& e) {
    throw StreamReadError(e, keep_partial(""));
  } catch (const ReportFileError& e) {
    throw ReportFileError(
        e, keep_partial(text::Fill(text::Tr(" (at byte offset {1})"), {text::Number(e.offset())})));
  }
  // CommitWith, when set, takes the place of the plain Commit.
  if (CommitWith) {
    CommitWith(file);
  } else {
    file.Commit();
  }
}

// document_ended_ is cleared at the start of every run so that keep_partial sees only an
// EndDocument from this run.
void TRenderPDF::Render(const uint8_t* data, size_t size, OutputStream& out) {
  out_ = &out;
  document_ended_ = false;
  TPageStreamReader reader(data, size, *this);
  reader.Replay(0);
}

// Wraps the current page's string. It needs page_, which BeginDocument sets, so drawing before
// BeginDocument has no page.
PdfContent TRenderPDF::Content() { return PdfContent(page_->content, PaperHeight); }

// Fonts are kept across runs and loaded again only when their path changes. An empty bold path
// drops the bold font, and FontChanged then uses the regular one for bold text.
void TRenderPDF::BeginDocument() {
  if (Embedding()) {
    // The font is read before anything is written: a missing or damaged font file fails the
    // run, never a book with an unembedded font.
    if (!print_font_ || print_font_path_ != PrintFontFile) {
      print_font_ = std::make_shared<EmbeddedFont>(EmbeddedFont::Load(PrintFontFile));
      print_font_path_ = PrintFontFile;
    }
    if (PrintBoldFontFile.empty()) {
      print_bold_font_.reset();
    } else if (!print_bold_font_ || print_bold_font_path_ != PrintBoldFontFile) {
      print_bold_font_ = std::make_shared<EmbeddedFont>(EmbeddedFont::Load(PrintBoldFontFile));
      print_bold_font_path_ = PrintBoldFontFile;
    }
  }
  codes_used_ = {};
  written_ = Measured{};
  // The clearance starts huge so the first std::min in Reach takes the first real value.
  // EndDocument turns a value still above 1e8, meaning nothing was reached, into 0.
  written_.binding_clearance = 1e9;
  pages_.clear();
  contents_.Clear();
  // The first page exists at once; first_page_unused_ lets the first BeginPage take it instead of
  // adding another.
  pages_.push_back(std::make_unique<Page>());
  page_ = pages_.back().get();
  fonts_.clear();
  font_index_ = -1;
  font_size_ = 12;
  first_page_unused_ = true;
}

void TRenderPDF::BeginPage() {
  if (first_page_unused_) {
    first_page_unused_ = false;
  } else {
    auto next = std::make_unique<Page>();
    // The page's string, with its room, is used again for the next.
    page_->stored = contents_.Add(page_->content);
    next->content = std::move(page_->content);
    next->content.clear();
    next->text_color = page_->text_color;
    next->stroke_color = page_->stroke_color;
    next->fill_color = page_->fill_color;
    pages_.push_back(std::move(next));
    page_ = pages_.back().get();
  }
  page_->width = PaperWidth;
  page_->height = PaperHeight;
  // Line cap style 2 (projecting square caps) on every page; this is why LineTo's Reach extends
  // half the pen width past each end.
  Content().J(2);
}

// Fonts are de-duplicated by base name. "Arial" bold and "Helvetica" bold both give Helvetica-Bold
// and share one resource, and resources are numbered F1, F2 and so on in order of first use. When
// embedding, italic is ignored. widths points into the EmbeddedFont or the standard table rather
// than holding a copy.
void TRenderPDF::FontChanged(const RenderFont& font) {
  const EmbeddedFont* embedded = nullptr;
  if (Embedding()) {
    embedded = font.bold && print_bold_font_ ? print_bold_font_.get() : print_font_.get();
  }
  std::string base =
      embedded ? embedded->postscript_name : MapFontName(font.name, font.bold, font.italic);
  int index = -1;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].base == base) index = static_cast<int>(i);
  }
  if (index < 0) {
    // Appended rather than "F" + number: GCC 12 warns falsely about the concatenation.
    std::string resource = "F";
    resource += text::Number(fonts_.size() + 1);
    const bool courier = IsCourier(base);
    fonts_.push_back({base, std::move(resource),
                      embedded ? &embedded->widths : &StandardFontWidths(base), courier, embedded});
    index = static_cast<int>(fonts_.size()) - 1;
  }
  font_index_ = index;
  font_size_ = font.size;
  page_->text_color = font.color;
  underline_ = font.underline;
  strike_out_ = font.strike_out;
  rotation_ = font.rotation;
}

void TRenderPDF::PrintText(std::string_view text, double x, double y, double start_shift) {
  if (text.empty()) return;
  // Text printed before any font change uses a default RenderFont.
  if (font_index_ < 0) FontChanged(RenderFont{});
  const FontObject& font = fonts_[static_cast<size_t>(font_index_)];
  double units = 0;
  for (char ch : text) units += (*font.widths)[static_cast<unsigned char>(ch)];
  // Widths are in thousandths of the font size, and page coordinates are in inches (the MediaBox
  // multiplies by 72). For example, ten characters of 500 units at 12 points are 5000 / 1000 × 12
  // / 72 ≈ 0.833 inches. A start_shift of 0.5 moves the start back by half that.
  double width = units / 1000.0 * font_size_ / 72.0;
  double angle = rotation_ * M_PI / 180.0;
  double shift = start_shift * width;
  // Upright text, nearly all of it, needs no sine or cosine.
  double sx = rotation_ == 0 ? x - shift : x - shift * std::cos(angle);
  double sy = rotation_ == 0 ? y : y + shift * std::sin(angle);
  // The string is written with a space on each side; the start moves left to make up for it.
  double pad = (font.courier ? 0.65 : 0.275) * font_size_ / 72.0;
  if (Embedding()) {
    // Every byte shown is recorded; NumberObjects takes the lowest and highest of them for the
    // embedded fonts' code range and Unicode map.
    for (char ch : text) codes_used_[static_cast<unsigned char>(ch)] = true;
  }
  PdfContent content = Content();
  content.BT();
  // Text colour uses the non-stroking operator, the same one fill uses, so writing it clears the
  // cached fill and stroke state and EmitPenState writes them again.
  if (!page_->text_written || page_->text_value != page_->text_color) {
    content.Colour(ColorOperator(page_->text_color, false));
    page_->text_written = true;
    page_->text_value = page_->text_color;
    page_->stroke_written = false;
    page_->fill_written = false;
  }
  content.Tf(font.resource, font_size_);
  // Zero means no text yet, so the first size is always taken.
  if (written_.smallest_text == 0 || font_size_ < written_.smallest_text) {
    written_.smallest_text = font_size_;
  }
  // The unpadded extent is what counts for the binding clearance.
  Reach(sx, sx + width);
  content.Td(sx - pad, sy);
  if (rotation_ != 0) content.Tm(std::cos(angle), std::sin(angle), sx, sy);
  content.Tj(text);
  content.ET();
  // Unrotated text only. The lines are drawn in the text colour through MoveTo and LineTo, and the
  // pen, width and stroke colour are restored afterwards so later shapes keep their own. At 12
  // points the underline pen is 13 × 0.0014 = 0.0182 inches wide.
  if ((underline_ || strike_out_) && rotation_ == 0) {
    double saved = PenWidth;
    TColor saved_stroke = page_->stroke_color;
    RenderPen saved_pen = pen_;
    pen_.style = psSolid;
    pen_.color = page_->text_color;
    if (underline_) {
      double uy = y + (font_size_ + 1) * 0.0014 * 1.5;
      PenWidth = (font_size_ + 1) * 0.0014;
      MoveTo(sx, uy);
      LineTo(sx + width, uy);
    }
    if (strike_out_) {
      double sy2 = y - font_size_ / 72.0 * 0.22;
      PenWidth = (font_size_ + 1) * 0.0006;
      MoveTo(sx, sy2);
      LineTo(sx + width, sy2);
    }
    PenWidth = saved;
    pen_ = saved_pen;
    page_->stroke_color = saved_stroke;
  }
}

void TRenderPDF::PrintLeft(std::string_view text, double x, double y) { PrintText(text, x, y, 0); }
void TRenderPDF::PrintCenter(std::string_view text, double x, double y) {
  PrintText(text, x, y, 0.5);
}
void TRenderPDF::PrintRight(std::string_view text, double x, double y) {
  PrintText(text, x, y, 1.0);
}
void TRenderPDF::PrintBlock(std::string_view text, double x, double y, double /*width*/) {
  PrintText(text, x, y, 0);
}

// pages_.size() is the current page's number, so odd pages measure from the left edge and even
// pages from the right. For example, ink reaching 5.5 on a 6-inch-wide page 2 leaves 0.5.
void TRenderPDF::Reach(double left, double right) {
  // Odd pages are bound on their left edge, even pages on their right.
  const bool right_hand = pages_.size() % 2 == 1;
  const double clearance = right_hand ? left : PaperWidth - right;
  written_.binding_clearance = std::min(written_.binding_clearance, clearance);
}

// Records whether grey or RGB was written. For print-ready files the colour is reduced to one grey
// with weights 0.299, 0.587 and 0.114, and equal components pass through unchanged. Pure red
// (0xFF) gives "0.299 g".
std::string TRenderPDF::ColorOperator(TColor c, bool stroke) const {
  (PrintReady ? written_.grey : written_.rgb) = true;
  if (!PrintReady) return FormatColor(c) + (stroke ? " RG" : " rg");
  if (c < 0) c = 0;
  double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
  double grey = (r == g && g == b) ? r : 0.299 * r + 0.587 * g + 0.114 * b;
  return FormatG3(grey) + (stroke ? " G" : " g");
}

// Each setting is compared with what this page last wrote. Writing a stroke or fill colour clears
// text_written, so the next PrintText sets its colour again.
void TRenderPDF::EmitPenState() {
  Page& p = *page_;
  PdfContent content = Content();
  if (!p.dash_written || p.dash_value != pen_.style) {
    switch (pen_.style) {
      case psDash:
        content.d("[13 6]");
        break;
      case psDot:
        content.d("[2]");
        break;
      case psDashDot:
        content.d("[8 4 1 4]");
        break;
      case psDashDotDot:
        content.d("[10 3 2 2 2 3]");
        break;
      default:
        content.d("[]");
    }
    p.dash_written = true;
    p.dash_value = pen_.style;
  }
  if (!p.stroke_written || p.stroke_value != p.stroke_color) {
    content.Colour(ColorOperator(p.stroke_color, true));
    p.stroke_written = true;
    p.stroke_value = p.stroke_color;
    p.text_written = false;
  }
  if (!p.fill_written || p.fill_value != p.fill_color) {
    content.Colour(ColorOperator(p.fill_color, false));
    p.fill_written = true;
    p.fill_value = p.fill_color;
    p.text_written = false;
  }
  if (!p.width_written || p.width_value != PenWidth) {
    content.w(PenWidth);
    p.width_written = true;
    p.width_value = PenWidth;
  }
}

void TRenderPDF::MoveTo(double x, double y) {
  // Kept so LineTo's Reach knows where the segment starts.
  move_x_ = x;
  // The pen's colour is set before the path begins: no colour operator may stand inside one.
  page_->stroke_color = pen_.color;
  EmitPenState();
  Content().m(x, y);
}

void TRenderPDF::LineTo(double x, double y) {
  page_->stroke_color = pen_.color;
  EmitPenState();
  PdfContent content = Content();
  content.l(x, y, true);
  // Only visible lines are stroked and counted in thinnest_line and the binding clearance.
  if (pen_.style != psClear) {
    content.S();
    const double points = PenWidth * 72;
    if (written_.thinnest_line == 0 || points < written_.thinnest_line) {
      written_.thinnest_line = points;
    }
    // The ink's edge, not the line's centre: half the pen's width beyond each end (square caps)
    // or each side.
    Reach(std::min(move_x_, x) - PenWidth / 2, std::max(move_x_, x) + PenWidth / 2);
  }
  move_x_ = x;
}

// Open shapes ignore the brush; with neither a pen nor a brush, "n" ends the path unpainted.
const char* TRenderPDF::PaintOperator(bool closed) const {
  bool pen = pen_.style != psClear;
  bool brush = closed && brush_.style != bsClear;
  if (pen && brush) return "b";
  if (brush) return "f";
  if (pen) return "S";
  return "n";
}

// Both colours are set before the caller's path is built, and the paint operator closes it.
void TRenderPDF::ClosedShape(const std::function<void(PdfContent&)>& path) {
  page_->stroke_color = pen_.color;
  page_->fill_color = brush_.color;
  EmitPenState();
  PdfContent content = Content();
  path(content);
  content.Paint(PaintOperator(true));
}

void TRenderPDF::Rectangle(double x1, double y1, double x2, double y2) {
  ClosedShape([&](PdfContent& c) { c.re(x1, y2, x2 - x1, y2 - y1, true); });
}

// A clear pen makes PaintOperator choose "f", so only the brush paints; the pen is then restored.
void TRenderPDF::FillRect(double x1, double y1, double x2, double y2) {
  RenderPen saved = pen_;
  pen_.style = psClear;
  Rectangle(x1, y1, x2, y2);
  pen_ = saved;
}

// Four cubic curves, one per quarter. Each has its control points kx and ky (the radius times
// kCircle) from its ends along the tangents.
void TRenderPDF::Ellipse(double x1, double y1, double x2, double y2) {
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  double rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
  double kx = rx * kCircle, ky = ry * kCircle;
  ClosedShape([&](PdfContent& c) {
    c.m(cx + rx, cy);
    c.c(cx + rx, cy - ky, cx + kx, cy - ry, cx, cy - ry);
    c.c(cx - kx, cy - ry, cx - rx, cy - ky, cx - rx, cy);
    c.c(cx - rx, cy + ky, cx - kx, cy + ry, cx, cy + ry);
    c.c(cx + kx, cy + ry, cx + rx, cy + ky, cx + rx, cy);
  });
}

// Not closed, so only the pen paints; an empty list draws nothing.
void TRenderPDF::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  page_->stroke_color = pen_.color;
  EmitPenState();
  PdfContent content = Content();
  content.m(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) content.l(points[i].x, points[i].y);
  content.Paint(PaintOperator(false));
}

// h closes the last point back to the first before painting.
void TRenderPDF::Polygon(const std::vector<Point>& points) {
  if (points.empty()) return;
  ClosedShape([&](PdfContent& c) {
    c.m(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) c.l(points[i].x, points[i].y);
    c.h(true);
  });
}

}  // namespace quorvel::report
