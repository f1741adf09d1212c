/*
 * Builds a book's print check from its measurements. SummaryOf copies the measured interior and
 * any cover facts, takes the inside margin the printer profile asks for at this page count, and
 * collects rules, each a message paired with whether it is met. Page-count rules come first, then
 * interior rules, then cover rules only when cover facts are present. Lines turns the summary into
 * display text, ending with one meets or FAILS line per rule in the order the rules were added.
 */
#include "pages/print_summary.h"

#include <algorithm>
#include <cmath>

#include "pages/paper.h"
#include "report/numbers.h"

namespace quorvel::pages {
namespace {

using text::Message;

// `v` with `decimals` digits after the point, or as few as it needs (-1).
std::string Figure(double v, int decimals = -1) {
  // A negative `decimals` picks the general form with as few digits as needed; zero or more fixes
  // the digits after the point.
  return decimals < 0 ? report::GeneralNumber(v) : report::FixedNumber(v, decimals);
}

}  // namespace

std::vector<PrintSummary::Rule> PageCountRules(int pages, const PrinterProfile& printer) {
  // Bounds are inclusive, so a count equal to the minimum or maximum passes; an odd count such as
  // 25 fails only the third rule.
  return {{Message("at least {1} pages", {Figure(printer.min_pages)}), pages >= printer.min_pages},
          {Message("at most {1} pages", {Figure(printer.max_pages)}), pages <= printer.max_pages},
          {Message("an even page count"), pages % 2 == 0}};
}

PrintSummary SummaryOf(const report::TRenderPDF::Measured& interior,
                       const std::optional<CoverFacts>& cover, const CoverOptions* options,
                       const PrinterProfile& printer) {
  PrintSummary s;
  s.interior = interior;
  s.cover = cover;
  s.inside_margin = printer.InsideMargin(interior.pages);
  // Without options the stock stays unset; a spine width given outright records the word "given",
  // which Lines matches to print instead of a stock name.
  if (options) s.stock = options->spine_width ? "given" : PaperStockName(options->stock);
  auto rule = [&s](Message text, bool met) { s.rules.push_back({std::move(text), met}); };
  // This assignment replaces the vector, so it must come before any `rule` call, which appends;
  // moved later it would drop the rules already added.
  s.rules = PageCountRules(interior.pages, printer);
  rule(Message("inside margin of {1} in for this page count", {Figure(s.inside_margin, 3)}),
       interior.binding_clearance >= s.inside_margin - 0.005);
  rule(Message("lines of 0.75 pt or more"),
       interior.thinnest_line == 0 || interior.thinnest_line >= 0.75);
  rule(Message("text of 7 pt or more"), interior.smallest_text >= kSmallestTextPoints);
  rule(Message("every font embedded"), interior.fonts_embedded);
  rule(Message("grey colours only, no RGB"), !interior.rgb);
  if (cover) {
    rule(Message("cover text on the spine only from {1} pages", {Figure(printer.spine_text_pages)}),
         !cover->spine_text || interior.pages >= printer.spine_text_pages);
    // xgettext:no-c-format
    const char* ink = text::Msg("cover colours of at most {1}% ink");
    // The limit is a fraction shown as a rounded percentage, so 2.4 prints as 240; the 1e-9 slack
    // lets a colour exactly at the limit pass despite floating-point error.
    rule(Message(ink, {Figure(std::round(printer.ink_limit * 100))}),
         cover->most_ink <= printer.ink_limit + 1e-9);
    rule(Message("cover text of 7 pt or more"), cover->smallest_text >= kSmallestTextPoints);
    rule(Message("cover text inside the safe areas"), cover->text_safe);
    if (cover->barcode.empty()) {
      rule(Message("cover barcode area empty"), cover->barcode_clear);
    } else {
      rule(Message("cover barcode of ISBN {1} in the barcode area", {cover->barcode}),
           cover->barcode_inside);
    }
    rule(Message("cover in CMYK, fonts embedded"), cover->cmyk);
  }
  return s;
}

std::vector<std::string> PrintSummary::Lines() const {
  std::vector<std::string> lines;
  const report::TRenderPDF::Measured& i = interior;
  using text::Fill;
  using text::Tr;
  lines.push_back(Fill(Tr("trim {1} x {2} in, {3} pages"),
                       {Figure(i.width), Figure(i.height), Figure(i.pages)}));
  lines.push_back(Fill(Tr("nearest mark to the binding {1} in (gutter needed {2} in)"),
                       {Figure(i.binding_clearance, 3), Figure(inside_margin, 3)}));
  lines.push_back(Fill(Tr("thinnest line {1} pt, smallest text {2} pt"),
                       {Figure(i.thinnest_line, 2), Figure(i.smallest_text)}));
  std::vector<std::string> fonts;
  for (const std::string& f : i.fonts) {
    // Keeps each font name once, at its first appearance.
    if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
  }
  std::string font_names = fonts.empty() ? Tr("none") : fonts.front();
  for (size_t f = 1; f < fonts.size(); ++f) font_names += ", " + fonts[f];
  lines.push_back(Fill(i.fonts_embedded ? Tr("fonts {1}, embedded") : Tr("fonts {1}, not embedded"),
                       {font_names}));
  lines.push_back(
      Fill(Tr("colour spaces {1}"), {std::string(i.grey ? "DeviceGray" : "") +
                                     (i.grey && i.rgb ? ", " : "") + (i.rgb ? "DeviceRGB" : "")}));
  if (cover) {
    // The stock, or a spine width given outright.
    const std::string stock_name = stock == "given"   ? Tr("given")
                                   : stock == "cream" ? text::TrC("stock", "cream")
                                   : stock == "color" ? text::TrC("stock", "color")
                                                      : text::TrC("stock", "white");
    lines.push_back(Fill(
        cover->spine_text ? Tr("cover {1} x {2} in, spine {3} in ({4}), spine text, colour "
                               "space DeviceCMYK")
                          : Tr("cover {1} x {2} in, spine {3} in ({4}), no spine text, colour "
                               "space DeviceCMYK"),
        {Figure(cover->width, 3), Figure(cover->height, 3), Figure(cover->spine, 3), stock_name}));
  }
  for (const Rule& r : rules) {
    lines.push_back(Fill(r.met ? Tr("meets: {1}") : Tr("FAILS: {1}"), {r.rule.Text()}));
  }
  return lines;
}

}  // namespace quorvel::pages
