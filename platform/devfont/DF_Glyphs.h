// The debug font's glyphs: the printable ASCII characters, each in an 8 x 8 cell, from a 5 x 8 bitmap font
// held as a text table.
#pragma once

namespace platform::devfont {

constexpr int kFirstCode = 32;  // the blank
constexpr int kGlyphCount = 95;
constexpr int kGlyphRowCount = 8;
constexpr int kGlyphColumnCount = 5;
// The glyph's first column in its cell.
constexpr int kGlyphColumn = 1;

// Rows of '#' (ink) and '.', the glyph of code kFirstCode + i at [i].
extern const char* const kGlyphRows[kGlyphCount][kGlyphRowCount];

// Ink at (x, y) of the 8 x 8 cell of `code`; codes outside 32-126 have the blank's cell.
bool GlyphInk(unsigned char code, int x, int y);

}  // namespace platform::devfont
