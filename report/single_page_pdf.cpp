/*
 * Builds a one-page PDF. Each fill, rule and text call appends drawing operators to a content
 * string. It also records an op and a marked rectangle, and tracks the thinnest rule, the smallest
 * text size, the largest ink sum and which character codes were used. Callers give coordinates in
 * inches from the top-left. These become points from the bottom-left: each value is multiplied by
 * 72 and y is flipped against the page height. File then writes the catalog, pages, page, content
 * and info objects. For each embedded font it adds a font, descriptor, program and Unicode map,
 * with widths for the range of characters used.
 */
#include "report/single_page_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/font_objects.h"
#include "report/pdf_content.h"
#include "report/pdf_objects.h"
#include "report/pdf_writer.h"
#include "report/streams.h"
#include "text/catalogue.h"

namespace quorvel::report {

// The tolerance widens outer on every side. For example, an inner left of -0.01 is still inside an
// outer left of 0 with tolerance 0.02.
bool Rect::Inside(const Rect& outer, double tolerance) const {
  return left >= outer.left - tolerance && top >= outer.top - tolerance &&
         Right() <= outer.Right() + tolerance && Bottom() <= outer.Bottom() + tolerance;
}

// The comparisons are strict, so rectangles that only touch along an edge do not meet.
bool Rect::Meets(const Rect& other) const {
  return left < other.Right() && other.left < Right() && top < other.Bottom() &&
         other.top < Bottom();
}

SinglePagePdf::SinglePagePdf(double width, double height, Rect trim,
                             std::vector<const EmbeddedFont*> fonts)
    : width_(width), height_(height), trim_(trim), fonts_(std::move(fonts)) {}

// Trailing zeros are dropped, then a bare trailing dot. A written "2.5000" ends as "2.5", "3.0000"
// as "3", and "-0.0000" as "0".
std::string SinglePagePdf::Number(double v) const {
  std::string out;
  AppendFixed4(out, v);
  // Trailing zeros say nothing.
  while (out.size() > 1 && out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

// Each colour set marks the page as CMYK and raises most_ink_ to the largest sum of components
// seen, for example 0.2 + 0.3 + 0.4 + 1 = 1.9. Upper-case K sets the stroke colour and lower-case
// k the fill.
std::string SinglePagePdf::Colour(const Cmyk& c, bool stroke) {
  cmyk_ = true;
  most_ink_ = std::max(most_ink_, c.c + c.m + c.y + c.k);
  return Number(c.c) + " " + Number(c.m) + " " + Number(c.y) + " " + Number(c.k) +
         (stroke ? " K\n" : " k\n");
}

void SinglePagePdf::FillRect(const Rect& r, const Cmyk& colour) {
  content_ += Colour(colour, false);
  // The re operator takes the lower-left corner, so y is the flipped bottom edge. On an 11-inch
  // page, a rectangle at top 1 with height 2 starts at (11 - 3) * 72 = 576 points.
  content_ += Number(r.left * 72) + " " + Number((height_ - r.Bottom()) * 72) + " " +
              Number(r.width * 72) + " " + Number(r.height * 72) + " re f\n";
  // Only a fill covering the whole page, or more, is flagged as a page mark.
  const bool page = r.left <= 0 && r.top <= 0 && r.Right() >= width_ && r.Bottom() >= height_;
  marks_.push_back({r, false, page});
  ops_.push_back({Op::kFill, r, 0, 0, 0, 0, 0, colour, {}, 0, 0});
}

void SinglePagePdf::Rule(double x1, double y1, double x2, double y2, double points,
                         const Cmyk& colour, double dash) {
  content_ += Colour(colour, true);
  content_ += Number(points) + " w\n";
  // A dash pattern holds for this rule alone: the solid line comes back after it.
  if (dash > 0) content_ += "[" + Number(dash) + " " + Number(dash) + "] 0 d\n";
  content_ += Number(x1 * 72) + " " + Number((height_ - y1) * 72) + " m " + Number(x2 * 72) + " " +
              Number((height_ - y2) * 72) + " l S\n";
  if (dash > 0) content_ += "[] 0 d\n";
  // thinnest_ keeps the smallest line width, in points, of any rule drawn.
  thinnest_ = std::min(thinnest_, points);
  ops_.push_back({Op::kRule, {}, x1, y1, x2, y2, points, colour, {}, 0, 0, dash});
  // The mark is the rule's bounding box widened by half the line width in inches on each side, so
  // a 1-point rule grows by 1/144 inch each way.
  const double half = points / 72 / 2;
  marks_.push_back({{std::min(x1, x2) - half, std::min(y1, y2) - half, std::abs(x2 - x1) + 2 * half,
                     std::abs(y2 - y1) + 2 * half},
                    false,
                    false});
}

// Widths are in thousandths of the size for each byte, so 500 units at 12 points gives 500 / 1000
// * 12 / 72 ≈ 0.083 inch. at() throws for a font index out of range.
double SinglePagePdf::TextWidth(std::string_view text, int font, double points) const {
  const EmbeddedFont& f = *fonts_.at(static_cast<size_t>(font));
  double units = 0;
  for (char c : text) units += f.widths[static_cast<unsigned char>(c)];
  return units / 1000 * points / 72;
}

Rect SinglePagePdf::TextBox(std::string_view text, int font, double points, double x, double y,
                            int quarter_turns) const {
  const EmbeddedFont& f = *fonts_.at(static_cast<size_t>(font));
  const double ascent = f.ascent / 1000.0 * points / 72,
               descent = -f.descent / 1000.0 * points / 72;
  const double length = TextWidth(text, font, points);
  // Only quarter_turns giving 1 modulo 4 gets a vertical box. It runs down from y for the text's
  // length and spans from descent left of x to ascent right of it. Any other value gets the
  // upright box, with its top at ascent above the baseline y.
  if (quarter_turns % 4 == 1) return {x - descent, y, ascent + descent, length};
  return {x, y - ascent, length, ascent + descent};
}

void SinglePagePdf::Text(std::string_view text, int font, double points, double x, double y,
                         const Cmyk& colour, int quarter_turns) {
  // File limits each font's width table and Unicode map to the range from the lowest to the
  // highest byte gathered here.
  for (char c : text) used_[static_cast<unsigned char>(c)] = true;
  content_ += "BT\n" + Colour(colour, false);
  // Font index 0, 1, … is named /F1, /F2, …, matching the names File writes into the page's font
  // resources.
  content_ += "/F" + text::Number(font + 1) + " " + Number(points) + " Tf\n";
  const std::string at = Number(x * 72) + " " + Number((height_ - y) * 72);
  // A quarter turn clockwise runs the text down the page, its letters' tops to the right.
  content_ += (quarter_turns % 4 == 1 ? "0 -1 1 0 " : "1 0 0 1 ") + at + " Tm\n";
  content_ += "(" + EscapeText(text) + ") Tj\nET\n";
  smallest_ = std::min(smallest_, points);
  ops_.push_back(
      {Op::kText, {}, x, y, 0, 0, points, colour, std::string(text), font, quarter_turns});
  marks_.push_back({TextBox(text, font, points, x, y, quarter_turns), true, false});
}

std::string SinglePagePdf::File(const std::string& title, const std::string& author) const {
  MemoryStream out;
  PdfObjectWriter pdf(out, true);
  // All object numbers are taken before anything is written, so a dictionary can refer to an
  // object written later.
  const int catalog = pdf.NewObject(), pages = pdf.NewObject(), page = pdf.NewObject(),
            content = pdf.NewObject(), info = pdf.NewObject();
  struct FontObjects {
    int font, descriptor, program, cmap;
  };
  std::vector<FontObjects> objects;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    objects.push_back({pdf.NewObject(), pdf.NewObject(), pdf.NewObject(), pdf.NewObject()});
  }
  pdf.Header();
  pdf.Dictionary(catalog, {"/Type /Catalog", "/Pages " + PdfObjectWriter::Ref(pages),
                           "/OutputIntents [ << /Type /OutputIntent /S /GTS_PDFX "
                           "/OutputConditionIdentifier (CGATS TR 001) /RegistryName "
                           "(http://www.color.org) /Info (CGATS TR 001) >> ]"});
  pdf.Dictionary(pages,
                 {"/Type /Pages", "/Count 1", "/Kids [ " + PdfObjectWriter::Ref(page) + " ]"});
  std::string fonts;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    fonts += "/F" + text::Number(i + 1) + " " + PdfObjectWriter::Ref(objects[i].font) + " ";
  }
  // Turns an inch rectangle measured from the top-left into a [left bottom right top] array in
  // points. The media and bleed boxes are the whole page, and the trim box is trim_.
  auto box = [this](const Rect& r) {
    return "[" + Number(r.left * 72) + " " + Number((height_ - r.Bottom()) * 72) + " " +
           Number(r.Right() * 72) + " " + Number((height_ - r.top) * 72) + "]";
  };
  const std::string media = box({0, 0, width_, height_});
  pdf.Dictionary(page, {"/Type /Page", "/Parent " + PdfObjectWriter::Ref(pages),
                        "/Resources << /Font << " + fonts + ">> /ProcSet [/PDF /Text] >>",
                        "/MediaBox " + media, "/BleedBox " + media, "/TrimBox " + box(trim_),
                        "/Contents " + PdfObjectWriter::Ref(content)});
  pdf.Stream(content, content_);
  const std::string date = PdfTimestamp();
  std::vector<std::string> information = {"/Title (" + EscapeText(title) + ")"};
  if (!author.empty()) information.push_back("/Author (" + EscapeText(author) + ")");
  for (const std::string& line :
       {"/CreationDate (D:" + date + ")", "/ModDate (D:" + date + ")",
        std::string("/Trapped /False"), std::string("/GTS_PDFXVersion (PDF/X-1:2001)"),
        std::string("/GTS_PDFXConformance (PDF/X-1a:2001)")}) {
    information.push_back(line);
  }
  pdf.Dictionary(info, information);
  // With no text drawn, first stays above last, and the range falls back to the single code 32.
  int first = 255, last = 0;
  for (int code = 0; code < 256; ++code) {
    if (used_[static_cast<size_t>(code)])
      first = std::min(first, code), last = std::max(last, code);
  }
  if (first > last) first = last = 32;
  // The characters' Unicode values, so that text copies and searches as it reads.
  const std::string cmap = UnicodeMap(used_, first, last, "\n");
  for (size_t i = 0; i < fonts_.size(); ++i) {
    const EmbeddedFont& f = *fonts_[i];
    // Every font gets the same first-to-last range and the same Unicode map text, each in its own
    // objects.
    pdf.Dictionary(objects[i].font,
                   TrueTypeFontEntries(f.postscript_name, "", f.widths, first, last,
                                       objects[i].descriptor, objects[i].cmap));
    pdf.Dictionary(objects[i].descriptor, FontDescriptorEntries(f, objects[i].program));
    // A fast compression: the cover is made beside the book and must not keep it waiting.
    WriteFontProgram(pdf, objects[i].program, f, Deflate(f.program, 1));
    pdf.Stream(objects[i].cmap, cmap);
  }
  pdf.Finish(catalog, info);
  return std::string(out.bytes().begin(), out.bytes().end());
}

}  // namespace quorvel::report
