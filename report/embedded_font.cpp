/*
 * Locates the print fonts and turns a TrueType file into what a PDF font descriptor needs. Load
 * keeps the file's bytes as the program and opens them in memory with FreeType. It scales the
 * face's metrics to thousandths of an em, and reads one advance width per WinAnsi code through
 * WinAnsiToUnicode and the Unicode charmap. Deflate compresses a program for embedding.
 */
#include "report/embedded_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "report/streams.h"
#include "text/catalogue.h"

namespace quorvel::report {
namespace {

constexpr const char* kPrintFontPath =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kPrintBoldFontPath =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

std::string FindFont(const char* variable, const char* packaged) {
  const char* chosen = std::getenv(variable);
  std::string path = chosen && *chosen ? chosen : packaged;
  struct stat st {};
  // A missing path, or one naming a directory or other non-regular file, is refused before any
  // reader opens it.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    throw FileError(text::Fill(
        text::Tr("The print-ready font {1} is missing; install the package fonts-liberation2"),
        {path}));
  }
  return path;
}

// The codes 0x80..0x9F, which WinAnsi maps outside Latin-1.
constexpr uint16_t kHighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Codes below 0x20 and 0x7F give 0, and 0x80..0x9F go through the table, where zero entries stay
// undefined. Every other code is the same number in Unicode, so 0xE9 gives U+00E9.
uint16_t WinAnsiToUnicode(uint8_t code) {
  if (code < 0x20 || code == 0x7F) return 0;
  if (code >= 0x80 && code <= 0x9F) return kHighCodes[code - 0x80];
  return code;
}

std::string FindPrintFont() { return FindFont("QUORVEL_PRINT_FONT", kPrintFontPath); }

std::string FindPrintBoldFont() { return FindFont("QUORVEL_PRINT_BOLD_FONT", kPrintBoldFontPath); }

EmbeddedFont EmbeddedFont::Load(const std::string& path) {
  EmbeddedFont font;
  font.program = ReadWholeFile(path);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw FileError(text::Tr("Cannot start the font reader"));
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_owner(library,
                                                                             FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, font.program.data(), static_cast<FT_Long>(font.program.size()), 0,
                         &face) != 0 ||
      !FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) {
    throw FileError(text::Fill(text::Tr("The font file \"{1}\" is not a TrueType font"), {path}));
  }
  // Declared after library_owner, so the face is freed before the library it came from, whether
  // Load returns or throws.
  std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> face_owner(face, FT_Done_Face);
  const double em = face->units_per_EM;
  // Font units to 1/1000 em, rounded: with 2048 units per em an ascender of 1854 becomes 905.
  auto scaled = [em](double v) { return static_cast<int>(std::lround(v * 1000 / em)); };
  const char* name = FT_Get_Postscript_Name(face);
  font.postscript_name = name ? name : "LiberationSans";
  font.ascent = scaled(face->ascender);
  font.descent = scaled(face->descender);
  font.bbox = {scaled(face->bbox.xMin), scaled(face->bbox.yMin), scaled(face->bbox.xMax),
               scaled(face->bbox.yMax)};
  // Cap height stays the ascent unless an OS/2 table of version 2 or later gives a positive one.
  font.cap_height = font.ascent;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version >= 2 && os2->sCapHeight > 0) {
    font.cap_height = scaled(os2->sCapHeight);
  }
  if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
    // The post table keeps the angle as 16.16 fixed point, so -786432 becomes -12 degrees.
    font.italic_angle = static_cast<int>(std::lround(post->italicAngle / 65536.0));
  }
  // PDF descriptor flag bits: 32 nonsymbolic, plus 1 for a fixed-pitch face and 64 for a nonzero
  // italic angle.
  font.flags = 32 + (FT_IS_FIXED_WIDTH(face) ? 1 : 0) + (font.italic_angle != 0 ? 64 : 0);
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    throw FileError(
        text::Fill(text::Tr("The font file \"{1}\" has no Unicode character map"), {path}));
  }
  for (int code = 0; code < 256; ++code) {
    uint16_t unicode = WinAnsiToUnicode(static_cast<uint8_t>(code));
    // Undefined codes and characters the font lacks use glyph 0 and take its advance.
    // FT_LOAD_NO_SCALE keeps the advance in font units for scaled.
    FT_UInt glyph = unicode ? FT_Get_Char_Index(face, unicode) : 0;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) {
      throw FileError(
          text::Fill(text::Tr("The font file \"{1}\" has a glyph that cannot be read"), {path}));
    }
    font.widths[static_cast<size_t>(code)] =
        static_cast<uint16_t>(scaled(static_cast<double>(face->glyph->advance.x)));
  }
  return font;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int level) {
  // compressBound is the worst case; compress2 lowers size to what it wrote, and the buffer is cut
  // to that.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK) {
    throw std::runtime_error("Cannot compress the font program");
  }
  out.resize(size);
  return out;
}

}  // namespace quorvel::report
