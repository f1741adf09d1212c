/*
 * Builds the parts of an embedded TrueType font in a PDF from an EmbeddedFont. The font dictionary
 * and descriptor come back as lists of entry strings for the caller to write as objects. The
 * program is written as a compressed stream, and the ToUnicode CMap comes back as text. The caller
 * picks every object number: the dictionary refers to the descriptor and the map, and the
 * descriptor refers to the program.
 */
#include "report/font_objects.h"

#include <algorithm>
#include <cstdio>

#include "text/catalogue.h"

namespace quorvel::report {

std::vector<std::string> TrueTypeFontEntries(std::string_view base_font, std::string_view resource,
                                             const std::array<uint16_t, 256>& widths, int first,
                                             int last, int descriptor, int cmap) {
  std::string width_list = "/Widths [";
  // Widths holds one number per code from first to last inclusive, so first 32 and last 126 give
  // 95 entries. Both must lie in 0..255, as they index widths.
  for (int code = first; code <= last; ++code) {
    width_list += ' ';
    width_list += text::Number(widths[static_cast<size_t>(code)]);
  }
  std::vector<std::string> entries = {"/Type /Font", "/Subtype /TrueType"};
  // Only a non-empty resource adds /Name, placed right after /Subtype.
  if (!resource.empty()) entries.push_back("/Name /" + std::string(resource));
  for (std::string entry : {"/BaseFont /" + std::string(base_font),
                            "/FirstChar " + text::Number(first), "/LastChar " + text::Number(last),
                            width_list + " ]", std::string("/Encoding /WinAnsiEncoding"),
                            "/FontDescriptor " + PdfObjectWriter::Ref(descriptor),
                            "/ToUnicode " + PdfObjectWriter::Ref(cmap)}) {
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::string> FontDescriptorEntries(const EmbeddedFont& font, int program) {
  return {"/Type /FontDescriptor",
          "/FontName /" + font.postscript_name,
          "/Flags " + text::Number(font.flags),
          "/FontBBox [" + text::Number(font.bbox[0]) + " " + text::Number(font.bbox[1]) + " " +
              text::Number(font.bbox[2]) + " " + text::Number(font.bbox[3]) + "]",
          "/ItalicAngle " + text::Number(font.italic_angle),
          "/Ascent " + text::Number(font.ascent),
          "/Descent " + text::Number(font.descent),
          "/CapHeight " + text::Number(font.cap_height),
          "/StemV " + text::Number(font.stem_v),
          "/FontFile2 " + PdfObjectWriter::Ref(program)};
}

void WriteFontProgram(PdfObjectWriter& pdf, int object, const EmbeddedFont& font,
                      const std::vector<uint8_t>& compressed) {
  // Length1 gives the size of the font file before compression, as a FontFile2 stream needs.
  pdf.Stream(object,
             std::string_view(reinterpret_cast<const char*>(compressed.data()), compressed.size()),
             " /Length1 " + text::Number(font.program.size()) + " /Filter /FlateDecode", true);
}

std::string UnicodeMap(const std::array<bool, 256>& used, int first, int last,
                       std::string_view eol) {
  const std::string n(eol);
  std::vector<std::string> pairs;
  for (int code = first; code <= last; ++code) {
    const uint16_t u = WinAnsiToUnicode(static_cast<uint8_t>(code));
    // Only codes marked used and defined in WinAnsi get a pair, so a range with none yields a map
    // without any bfchar block.
    if (!used[static_cast<size_t>(code)] || u == 0) continue;
    char buf[24];
    // One-byte code to four-digit Unicode: 0x41 gives "<41> <0041>".
    std::snprintf(buf, sizeof buf, "<%02X> <%04X>", code, u);
    pairs.push_back(buf);
  }
  // A single codespace range, <00> to <FF>, matches the one-byte WinAnsi codes.
  std::string cmap = "/CIDInit /ProcSet findresource begin" + n + "12 dict begin" + n +
                     "begincmap" + n +
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def" +
                     n + "/CMapName /Adobe-Identity-UCS def" + n + "/CMapType 2 def" + n +
                     "1 begincodespacerange" + n + "<00> <FF>" + n + "endcodespacerange" + n;
  // CMap bfchar blocks hold at most 100 pairs, so 230 pairs are written as blocks of 100, 100 and
  // 30.
  for (size_t at = 0; at < pairs.size(); at += 100) {
    const size_t count = std::min<size_t>(100, pairs.size() - at);
    cmap += text::Number(count) + " beginbfchar" + n;
    for (size_t j = at; j < at + count; ++j) cmap += pairs[j] + n;
    cmap += "endbfchar" + n;
  }
  cmap += "endcmap" + n + "CMapName currentdict /CMapResource defineresource pop" + n + "end" + n +
          "end" + n;
  return cmap;
}

}  // namespace quorvel::report
