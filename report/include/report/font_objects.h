// The objects of an embedded TrueType font in WinAnsi encoding, as both PDF writers (the book's
// and the cover's one-page file) write them: the font dictionary, its descriptor, its program
// and the map from its codes to Unicode. Each writer puts them in its own order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/embedded_font.h"
#include "report/pdf_objects.h"

namespace quorvel::report {

// The font dictionary's entries for codes `first` to `last` with `widths`; `resource` adds a
// "/Name" entry when not empty.
std::vector<std::string> TrueTypeFontEntries(std::string_view base_font, std::string_view resource,
                                             const std::array<uint16_t, 256>& widths, int first,
                                             int last, int descriptor, int cmap);

// The font descriptor's entries of `font`, its program in object `program`.
std::vector<std::string> FontDescriptorEntries(const EmbeddedFont& font, int program);

// Writes `font`'s program, already compressed, as object `object`.
void WriteFontProgram(PdfObjectWriter& pdf, int object, const EmbeddedFont& font,
                      const std::vector<uint8_t>& compressed);

// The /ToUnicode map of the codes from `first` to `last` that `used` marks, its lines ended by
// `eol`, so that text copies and searches as the characters it shows.
std::string UnicodeMap(const std::array<bool, 256>& used, int first, int last,
                       std::string_view eol);

}  // namespace quorvel::report
