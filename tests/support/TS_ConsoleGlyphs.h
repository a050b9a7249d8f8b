// Two glyphs of the console's built-in font as they must appear on the picture, a 2-D font made of their
// cells, and a check of a drawn cell pixel by pixel. Header-only.
#pragma once
#include "graphics/device/GX_ConsoleFont_SGI.h"
#include "graphics/device/GX_Font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace ts {

// 'A' (cell 33: column 5, row 2) and 'g' (cell 71: column 1, row 5, with its descender); each sits one pixel
// in from its 9 x 14 cell's left edge. Rows whose first pixel is ink are the ones a reader taking '#' for a
// comment would lose.
struct ConsoleGlyph {
  char code;
  int column, row;
  const char* rows[14];
};
inline constexpr ConsoleGlyph kConsoleGlyphA = {
    'A',
    5,
    2,
    {".......", "..##...", ".#..#..", "#....#.", "#....#.", "#....#.", "######.", "#....#.", "#....#.", "#....#.",
     "#....#.", ".......", ".......", "......."}};
inline constexpr ConsoleGlyph kConsoleGlyphG = {
    'g',
    1,
    5,
    {".......", ".......", ".......", ".......", ".###.#.", "#...#..", "#...#..", "#...#..", ".###...", ".#.....",
     "#.###..", "#....#.", ".####..", "......."}};
inline constexpr int kConsoleCellWidth = 9;
inline constexpr int kConsoleCellHeight = 14;
inline constexpr int kConsoleFontSize = 128;

// A font whose glyphs are the two cells of the console's texture, in 2-D text's units (v from the bottom edge).
inline void AddConsoleGlyphs(gxxFont& font, gxxConsoleFont_SGI& consoleFont) {
  font.SetTexture(consoleFont.GetTexture());
  for (const ConsoleGlyph* glyph : {&kConsoleGlyphA, &kConsoleGlyphG}) {
    gxxFontGlyph g;
    const float top = static_cast<float>(kConsoleFontSize - (glyph->row + 1) * kConsoleCellHeight);
    g.texLeft = static_cast<float>(glyph->column * kConsoleCellWidth) / kConsoleFontSize;
    g.texRight = static_cast<float>((glyph->column + 1) * kConsoleCellWidth) / kConsoleFontSize;
    g.texTop = 1.0f - (top + kConsoleCellHeight) / kConsoleFontSize;
    g.texBottom = 1.0f - top / kConsoleFontSize;
    font.AddGlyph(&g, static_cast<unsigned char>(glyph->code));
  }
}

// Every pixel of the glyph's cell drawn with its top-left corner at (x, y): `ink` where the glyph has ink,
// anything else where it has none. `at` reads a pixel (0xBBGGRR).
inline void ExpectConsoleGlyph(const std::function<std::uint32_t(std::array<int, 2>)>& at, const ConsoleGlyph& glyph,
                               int x, int y, std::uint32_t ink) {
  for (int row = 0; row < kConsoleCellHeight; ++row) {
    std::string seen;
    for (int column = 0; column < kConsoleCellWidth; ++column) seen += at({x + column, y + row}) == ink ? '#' : '.';
    const std::string expected = "." + std::string(glyph.rows[row]) + ".";
    EXPECT_EQ(seen, expected) << glyph.code << " row " << row;
  }
}

}  // namespace ts
