/*
 * Draws two bitmap fonts from one table of glyph rows and packs them in the formats their readers
 * expect. The table is checked for completeness as it is read, so the drawing functions index it
 * without checks. The console font goes from image to indexed texture to zip archive; the sample
 * font is an image with a set of glyph rectangles, to which button glyphs can be added before the
 * set is written. Both lay out fixed cells starting from character 32, but the console's rows
 * start at the bottom of the image and the sample's at the top.
 */
#include "tools/font/TL_FontImages.h"

#include "graphics/device/GX_FontSetFormat.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_ZipWriter.h"

#include <cmath>
#include <fstream>

namespace {

constexpr int kConsoleSize = 128;
constexpr int kConsoleCellWidth = 9;
constexpr int kConsoleCellHeight = 14;
constexpr int kConsoleCellsPerRow = 14;
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kInk = 0xFFFFFFFF;
constexpr std::uint32_t kShadow = 0xFF101828;

constexpr int kSampleSize = 256;
constexpr int kSampleScale = 2;
// Glyph (14 wide) plus its shadow, 16 to a row.
constexpr int kSampleCellWidth = 16;
// A glyph with its shadow is 29 rows high, which leaves one clear row between cells.
constexpr int kSampleCellHeight = 30;
// 7 columns at twice the size make 14 pixels, and the shadow's shift adds one: 15 of the cell's
// 16.
constexpr int kSampleGlyphWidth = tlGlyphTable::kGlyphColumns * kSampleScale + 1;
constexpr int kSampleGlyphHeight = tlGlyphTable::kGlyphRows * kSampleScale + 1;

// No bounds check: callers keep x and y inside the image through their cell arithmetic. Row 0 is
// the first row in memory.
std::uint32_t& Pixel(tlImage& image, int x, int y) {
  return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

tlImage Blank(int size) {
  tlImage image;
  image.width = image.height = size;
  image.pixels.assign(static_cast<std::size_t>(size) * size, kClear);
  return image;
}

}  // namespace

bool tlReadGlyphTable(const std::string& path, tlGlyphTable& table, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::array<bool, tlGlyphTable::kCount> seen{};
  std::string line;
  // -1 until the first "char" line, so a glyph row before any header is refused.
  int code = -1;
  int row = 0;
  std::array<int, tlGlyphTable::kCount> rows{};
  while (std::getline(in, line)) {
    // Inside a character's block every line is a glyph row, even one whose first pixel is ink ('#');
    // elsewhere '#' starts a comment.
    const bool inBlock = code >= 0 && row < tlGlyphTable::kGlyphRows;
    if (line.empty() || (!inBlock && line[0] == '#')) continue;
    if (!inBlock && line.rfind("char ", 0) == 0) {
      // atoi gives 0 for text that is no number, which the range check below turns into an error
      // before the code is used as an index.
      code = std::atoi(line.c_str() + 5);
      row = 0;
      if (code < tlGlyphTable::kFirst || code >= tlGlyphTable::kFirst + tlGlyphTable::kCount) {
        error = path + ": character " + line.substr(5) + " is outside 32-126";
        return false;
      }
      seen[static_cast<std::size_t>(code - tlGlyphTable::kFirst)] = true;
      continue;
    }
    // Also catches a "char" line that comes too early: inside an unfinished block it is taken as a
    // glyph row and fails on its characters.
    if (code < 0 || row >= tlGlyphTable::kGlyphRows || line.size() != tlGlyphTable::kGlyphColumns ||
        line.find_first_not_of("#.") != std::string::npos) {
      error = path + ": bad glyph row \"" + line + "\"";
      return false;
    }
    table.glyphs[static_cast<std::size_t>(code - tlGlyphTable::kFirst)][static_cast<std::size_t>(row++)] = line;
    rows[static_cast<std::size_t>(code - tlGlyphTable::kFirst)] = row;
  }
  for (int i = 0; i < tlGlyphTable::kCount; ++i) {
    if (!seen[static_cast<std::size_t>(i)]) {
      error = path + ": character " + std::to_string(i + tlGlyphTable::kFirst) + " is missing";
      return false;
    }
    // A block cut short by another header has already failed above, so this finds one that the end
    // of the file cuts short.
    if (rows[static_cast<std::size_t>(i)] != tlGlyphTable::kGlyphRows) {
      error = path + ": character " + std::to_string(i + tlGlyphTable::kFirst) + " has " +
              std::to_string(rows[static_cast<std::size_t>(i)]) + " rows";
      return false;
    }
  }
  return true;
}

tlImage tlDrawConsoleFont(const tlGlyphTable& table) {
  tlImage image = Blank(kConsoleSize);
  for (int i = 0; i < tlGlyphTable::kCount; ++i) {
    const int left = (i % kConsoleCellsPerRow) * kConsoleCellWidth + 1;
    // Counts cell rows upwards from the bottom edge. Character 65 has index 33, so column 5 and
    // row 2: left is 5 * 9 + 1 = 46 and top is 128 - 3 * 14 = 86.
    const int top = kConsoleSize - (i / kConsoleCellsPerRow + 1) * kConsoleCellHeight;
    for (int y = 0; y < tlGlyphTable::kGlyphRows; ++y) {
      for (int x = 0; x < tlGlyphTable::kGlyphColumns; ++x) {
        if (table.Ink(i + tlGlyphTable::kFirst, x, y)) Pixel(image, left + x, top + y) = kInk;
      }
    }
  }
  return image;
}

std::vector<std::uint8_t> tlConsoleFontQtf(const tlGlyphTable& table) {
  tlQtfOptions options;
  options.code = 0x8A;
  return tlWriteQtf(tlEncodeQtf(tlDrawConsoleFont(table), options), false);
}

std::string tlConsoleFontArchive(const std::vector<std::uint8_t>& qtf) {
  ts::ZipWriter zip;
  zip.Add("Fonts/", "");
  zip.Add("CONSOLE.qtf", std::string(qtf.begin(), qtf.end()), ts::ZipWriter::kDeflated);
  return zip.Build();
}

tlSampleFont tlDrawSampleFont(const tlGlyphTable& table, const std::string& textureName) {
  tlSampleFont font;
  font.image = Blank(kSampleSize);
  font.set.textureName = textureName;
  const int perRow = kSampleSize / kSampleCellWidth;
  const float size = static_cast<float>(kSampleSize);
  for (int i = 0; i < tlGlyphTable::kCount; ++i) {
    const int left = (i % perRow) * kSampleCellWidth;
    const int top = (i / perRow) * kSampleCellHeight;
    const int code = i + tlGlyphTable::kFirst;
    // The shadow first, one pixel down and right, then the ink over it.
    for (int pass = 0; pass < 2; ++pass) {
      // The passes cannot be merged: a later pixel's shadow would then cover ink already drawn to
      // its right or below.
      const int shift = pass == 0 ? 1 : 0;
      for (int y = 0; y < tlGlyphTable::kGlyphRows * kSampleScale; ++y) {
        for (int x = 0; x < tlGlyphTable::kGlyphColumns * kSampleScale; ++x) {
          // Dividing by the scale maps each 2 x 2 block of pixels to one point of the table.
          if (table.Ink(code, x / kSampleScale, y / kSampleScale)) {
            Pixel(font.image, left + x + shift, top + y + shift) = pass == 0 ? kShadow : kInk;
          }
        }
      }
    }
    tlFontGlyph glyph;
    glyph.code = static_cast<unsigned>(code);
    // The rectangle takes in the shadow, and v runs upwards, so texTop is the smaller value.
    // Character 65 lies at left 16, top 60: u runs from 16/256 to 31/256, v from 1 - 89/256 to 1 -
    // 60/256, about 0.652 to 0.766.
    glyph.texLeft = static_cast<float>(left) / size;
    glyph.texRight = static_cast<float>(left + kSampleGlyphWidth) / size;
    glyph.texTop = 1.0f - static_cast<float>(top + kSampleGlyphHeight) / size;
    glyph.texBottom = 1.0f - static_cast<float>(top) / size;
    font.set.glyphs.push_back(glyph);
  }
  font.set.symbols.push_back({"Blank", 32});
  return font;
}

namespace {

// The mark on a button's face, darker than the face, at (dx, dy) from its centre (1 the face's radius, y down):
// the four face buttons their shapes (square, triangle, cross, circle), the others a bar per button number.
bool tlButtonGlyphMark(unsigned code, float dx, float dy) {
  const float ax = std::abs(dx);
  const float ay = std::abs(dy);
  const float r2 = dx * dx + dy * dy;
  switch (code) {
    case 0x7B:  // Square
      // A square outline: inside the half-width of 0.5 but outside that of 0.28.
      return ax < 0.5f && ay < 0.5f && (ax > 0.28f || ay > 0.28f);
    case 0x7C: {  // Triangle, apex up
      // The half-width grows from 0 at the apex (dy -0.5) to 0.54 at the base (dy 0.4); the
      // smaller triangle inside is cut out to leave an outline.
      const bool outer = dy > -0.5f && dy < 0.4f && ax < (dy + 0.5f) * 0.6f;
      const bool inner = dy > -0.2f && dy < 0.2f && ax < (dy + 0.2f) * 0.6f;
      return outer && !inner;
    }
    case 0x7D:  // Cross
      // Two diagonal strokes, clipped to a circle of radius 0.6.
      return r2 < 0.36f && (std::abs(dx - dy) < 0.22f || std::abs(dx + dy) < 0.22f);
    case 0x7E:  // Circle
      return r2 < 0.36f && r2 > 0.12f;
    default: {
      // Codes from 0x7F on have k from 4 to 10, and the remainder by 3 picks an upright, level or
      // diagonal bar: 0x7F level, 0x80 diagonal, 0x81 upright, then the same again.
      const int k = static_cast<int>(code) - 0x7B;
      return r2 < 0.5f && (k % 3 == 0 ? ax < 0.2f : k % 3 == 1 ? ay < 0.2f : std::abs(dx - dy) < 0.25f);
    }
  }
}

}  // namespace

// Expects a font from tlDrawSampleFont, whose image size and cell grid it reuses. Calling it twice
// adds no second glyph for a code.
void tlAddButtonGlyphs(tlSampleFont& font) {
  constexpr unsigned kFirstButton = 0x7B;
  constexpr unsigned kLastButton = 0x85;
  const int perRow = kSampleSize / kSampleCellWidth;
  const float size = static_cast<float>(kSampleSize);
  const int w = kSampleGlyphWidth - 1;
  const int h = kSampleGlyphHeight - 1;
  for (unsigned code = kFirstButton; code <= kLastButton; ++code) {
    // Cells go on after the 95 printable characters: 0x7B takes cell 95, the last column of row 5
    // (left 240, top 150), and 0x7C starts row 6.
    const int cell = tlGlyphTable::kCount + static_cast<int>(code - kFirstButton);
    const int left = (cell % perRow) * kSampleCellWidth;
    const int top = (cell / perRow) * kSampleCellHeight;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - w / 2.0f) / (w / 2.0f);
        // Divided by half the width, not half the height, so the face is a circle and not an
        // ellipse; in the 28-pixel height the rows above and below it stay clear.
        const float dy = (static_cast<float>(y) + 0.5f - h / 2.0f) / (w / 2.0f);
        const float r2 = dx * dx + dy * dy;
        if (r2 > 1.0f) continue;
        Pixel(font.image, left + x, top + y) = tlButtonGlyphMark(code, dx, dy) ? kShadow : kInk;
      }
    }
    tlFontGlyph glyph;
    glyph.code = code;
    glyph.texLeft = static_cast<float>(left) / size;
    glyph.texRight = static_cast<float>(left + kSampleGlyphWidth) / size;
    glyph.texTop = 1.0f - static_cast<float>(top + kSampleGlyphHeight) / size;
    glyph.texBottom = 1.0f - static_cast<float>(top) / size;
    bool replaced = false;
    // 0x7B to 0x7E are already in the set and are pointed at their new cells, while their old
    // pixels stay in the image unused; the codes from 0x7F up are appended.
    for (tlFontGlyph& old : font.set.glyphs) {
      if (old.code == code) {
        old = glyph;
        replaced = true;
      }
    }
    if (!replaced) font.set.glyphs.push_back(glyph);
  }
}

std::string tlWriteFontSet(const tlFontSet& set, bool binary, float version) {
  ts::SerialiserWriter w(binary);
  w.BeginBlock(gxFontSetFormat::kBlock);
  w.Label(gxFontSetFormat::kVersionLabel).Float(version).NewLine();
  w.BeginBlock(gxFontSetFormat::kTextures);
  w.Short(0).String(set.textureName).NewLine();
  w.EndBlock();
  w.BeginBlock(gxFontSetFormat::kGlyphSet);
  // The file is read by position, so the order of the fields in a record is part of the format.
  for (const tlFontGlyph& g : set.glyphs) {
    w.Short(static_cast<std::int16_t>(g.code)).Float(g.texLeft).Float(g.texTop).Float(g.texRight);
    w.Float(g.texBottom).Float(g.xOffset).Float(g.yOffset).Short(0).NewLine();
  }
  w.EndBlock();
  // An exact comparison: the caller has to pass the constant's very value to leave the symbols
  // out.
  if (version != gxFontSetFormat::kVersionWithoutSymbols) {
    w.BeginBlock(gxFontSetFormat::kSymbolSet);
    for (const auto& [name, code] : set.symbols) w.String(name).Short(static_cast<std::int16_t>(code)).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}
