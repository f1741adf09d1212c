/*
 * Places report items on the sheet's page: text in several forms, solid, coloured and dotted
 * rules, and filled boxes drawn as thick rules. Positions go through X and Y, lengths through
 * Length and font sizes through Size. Cell and TextIn read cell_style when called, so a caller
 * sets it before drawing; a style of 0 leaves the font style untouched.
 */
#include "pages/sheet.h"

#include "report/page_stream_writer.h"

namespace quorvel::pages {

using report::CreateItem;
using report::TReportHLine;
using report::TReportText;
using report::TReportVLine;

void Sheet::Text(const std::string& text, double left, double top, int size) const {
  TReportText* t = CreateItem<TReportText>(page, "TitleText");
  t->SetText(text);
  t->SetLeft(X(left));
  t->SetTop(Y(top));
  t->Font().Size = Size(size);
  t->Font().Name = "Arial";
}

// Sets the same fields as Text, but places and sizes the item before giving it its text.
void Sheet::TextPlacedFirst(const std::string& text, double left, double top, int size) const {
  TReportText* t = CreateItem<TReportText>(page, "TitleText");
  t->SetLeft(X(left));
  t->SetTop(Y(top));
  t->Font().Size = Size(size);
  t->SetText(text);
  t->Font().Name = "Arial";
}

// The item is one inch wide from `left` and centres its text, so a caller centres a digit on a
// cell by passing the cell's centre less 0.5; unlike Text it sets no font name.
void Sheet::Cell(double left, double top, int size, const std::string& text) const {
  TReportText* t = CreateItem<TReportText>(page, "TitleText");
  t->SetLeft(X(left));
  t->SetTop(Y(top));
  t->Font().Size = Size(size);
  t->SetFontJustify(report::pjCenter);
  if (cell_style != 0) t->Font().Style = static_cast<uint8_t>(cell_style);
  t->SetText(text);
  t->SetWidth(Length(1.0));
}

void Sheet::TextIn(const std::string& text, double left, double top, double width, int size,
                   report::TPrintJustify justify) const {
  TReportText* t = CreateItem<TReportText>(page, "TitleText");
  t->SetLeft(X(left));
  t->SetTop(Y(top));
  t->Font().Size = Size(size);
  t->Font().Name = "Arial";
  if (cell_style != 0) t->Font().Style = static_cast<uint8_t>(cell_style);
  t->SetFontJustify(justify);
  t->SetText(text);
  t->SetWidth(Length(width));
}

void Sheet::HLine(double left, double width, int line_width, double top,
                  report::TColor color) const {
  TReportHLine* h = CreateItem<TReportHLine>(page);
  h->SetLeft(X(left));
  h->SetWidth(Length(width));
  h->SetLineWidth(Length(line_width));
  // A colour of 0 leaves the item's pen colour as it is.
  if (color != 0) h->SetPenColor(color);
  h->SetTop(Y(top));
}

void Sheet::VLine(double top, double height, int line_width, double left,
                  report::TColor color) const {
  TReportVLine* v = CreateItem<TReportVLine>(page);
  v->SetTop(Y(top));
  v->SetHeight(Length(height));
  v->SetLineWidth(Length(line_width));
  if (color != 0) v->SetPenColor(color);
  v->SetLeft(X(left));
}

void Sheet::DashedLine(bool across, double x, double y, double length, int line_width) const {
  if (across) {
    TReportHLine* h = CreateItem<TReportHLine>(page);
    h->SetLeft(X(x));
    h->SetWidth(Length(length));
    h->SetLineWidth(Length(line_width));
    h->SetLineStyle(report::psDot);
    h->SetTop(Y(y));
  } else {
    TReportVLine* v = CreateItem<TReportVLine>(page);
    v->SetTop(Y(y));
    v->SetHeight(Length(length));
    v->SetLineWidth(Length(line_width));
    v->SetLineStyle(report::psDot);
    v->SetLeft(X(x));
  }
}

void Sheet::Shade(double left, double top, double width, double height,
                  report::TColor color) const {
  // Rules end in squares that reach half their width past their ends.
  const double half = height / 2;
  // The box is two rules, each half its height thick. For a height of 0.2 in, each rule is 0.1 in
  // thick, placed at 0.05 and 0.15 in below the box's top, and inset 0.05 in at each end so that
  // their square ends reach the box's edges.
  for (int k = 0; k < 2; ++k) {
    TReportHLine* h = CreateItem<TReportHLine>(page);
    h->SetLeft(X(left + half / 2));
    h->SetWidth(Length(width - half));
    h->SetLineWidth(Length(half * report::TPageStreamWriter::kDeviceResolution));
    h->SetPenColor(color);
    h->SetTop(Y(top + half / 2 + k * half));
  }
}

}  // namespace quorvel::pages
