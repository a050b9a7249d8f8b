// The fonts the font tool draws from a glyph table: the console's built-in font (a 128 x 128 ".qtf" of
// 9 x 14 cells, zipped for the program to embed) and the sample disc's font (a texture and its "FontSet").
// Shared by the tool, the tests and the fuzz seeds.
#pragma once
#include "tools/texture/TL_QtfWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Glyph images of the printable characters 32-126, each kGlyphRows strings of kGlyphColumns '#' or '.'.
struct tlGlyphTable {
  static constexpr int kFirst = 32;
  static constexpr int kCount = 95;
  static constexpr int kGlyphColumns = 7;
  static constexpr int kGlyphRows = 14;
  std::array<std::array<std::string, kGlyphRows>, kCount> glyphs;
  bool Ink(int code, int x, int y) const { return glyphs[code - kFirst][y][x] == '#'; }
};

// Reads "char CODE" blocks of 14 rows (lines starting with '#' are comments). False, with `error` set, when a
// character is missing or a row has the wrong length.
bool tlReadGlyphTable(const std::string& path, tlGlyphTable& table, std::string& error);

// The console font: 128 x 128, cells 9 x 14, 14 to a row from the blank, each glyph one column in from its
// cell's left edge. Cell rows count from the image's bottom edge, where the console's texture coordinates
// (v = 1 at the first row) find them. White ink on clear.
tlImage tlDrawConsoleFont(const tlGlyphTable& table);
// "CONSOLE.qtf": code 0x8A (4-bit indexed, sent as a 16-bit image), one 16-entry palette.
std::vector<std::uint8_t> tlConsoleFontQtf(const tlGlyphTable& table);
// The built-in archive: a directory entry "Fonts/" and "CONSOLE.qtf", deflated.
std::string tlConsoleFontArchive(const std::vector<std::uint8_t>& qtf);

// One glyph of a "FontSet": its code, its rectangle in texture units and its offsets.
struct tlFontGlyph {
  unsigned code = 0;
  float texLeft = 0.0f;
  float texTop = 0.0f;
  float texRight = 0.0f;
  float texBottom = 0.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};
struct tlFontSet {
  std::string textureName;
  std::vector<tlFontGlyph> glyphs;
  std::vector<std::pair<std::string, unsigned>> symbols;
};

// The sample font: the glyphs at twice their size with a dark shadow on a 256 x 256 texture (code 0x8A),
// and its glyph set (texture coordinates as 2-D text reads them: v grows from the image's bottom edge).
struct tlSampleFont {
  tlImage image;
  tlFontSet set;
};
tlSampleFont tlDrawSampleFont(const tlGlyphTable& table, const std::string& textureName);

// The HUD font's controller-button glyphs: codes 0x7B to 0x85 (square, triangle, cross, circle, select, L1,
// L2, R1, R2, L3, R3) drawn as round button faces with their own marks in the cells after the printable
// characters, in place of the printable glyphs those codes had.
void tlAddButtonGlyphs(tlSampleFont& font);

// The "FontSet" file; version 1.0 has no "SymbolSet" block.
std::string tlWriteFontSet(const tlFontSet& set, bool binary, float version);
