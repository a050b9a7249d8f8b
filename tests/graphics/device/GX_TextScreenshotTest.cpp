// Text drawn through the console device the whole way to the picture: the console text and 2-D text over the
// console's built-in font, pixel for pixel against the glyphs the font was drawn from.
#include "graphics/device/GX_ConsoleFont_SGI.h"
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_Text2D.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <gtest/gtest.h>

#include <string>

namespace textScreenshot {

// Two glyphs of the built-in font as they must appear: 'A' (cell 33: column 5, row 2) and 'g' (cell 71:
// column 1, row 5, with its descender); each sits one pixel in from its 9 x 14 cell's left edge. Rows whose
// first pixel is ink are the ones a reader taking '#' for a comment would lose.
struct Glyph {
  char code;
  int column, row;
  const char* rows[14];
};
constexpr Glyph kGlyphA = {'A',
                           5,
                           2,
                           {".......", "..##...", ".#..#..", "#....#.", "#....#.", "#....#.", "######.", "#....#.",
                            "#....#.", "#....#.", "#....#.", ".......", ".......", "......."}};
constexpr Glyph kGlyphG = {'g',
                           1,
                           5,
                           {".......", ".......", ".......", ".......", ".###.#.", "#...#..", "#...#..", "#...#..",
                            ".###...", ".#.....", "#.###..", "#....#.", ".####..", "......."}};
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 14;
constexpr int kFontSize = 128;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class TextScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    // Primitives take their attributes (texturing) from PRIM, as after the performance manager's start-up.
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
  }
  void Draw(const std::function<void()>& draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  // Every pixel of the glyph's cell drawn with its top-left corner at (x, y): white where the glyph has ink,
  // anything else where it has none.
  static void ExpectGlyph(const Glyph& glyph, int x, int y) {
    for (int row = 0; row < kCellHeight; ++row) {
      std::string seen;
      for (int column = 0; column < kCellWidth; ++column) {
        seen += At({x + column, y + row}) == kWhite ? '#' : '.';
      }
      const std::string expected = "." + std::string(glyph.rows[row]) + ".";
      EXPECT_EQ(seen, expected) << glyph.code << " row " << row;
    }
  }
};

TEST_F(TextScreenshot, ConsoleTextDrawsEachGlyphWhole) {
  gxxConsoleText_Generic console(device.get());
  ASSERT_TRUE(console.IsUsable());
  Draw([&] {
    console.SetColor(0xFFFFFFFF);
    console.PrintAtPixel(100, 100, "A g");
  });
  ExpectGlyph(kGlyphA, 100, 100);
  ExpectGlyph(kGlyphG, 100 + 2 * kCellWidth, 100);
  Save("console-text");
}

TEST_F(TextScreenshot, TwoDimensionalTextDrawsEachGlyphWhole) {
  // A font whose glyphs are cells of the console's texture, in 2-D text's units (v from the bottom edge).
  gxxConsoleFont_SGI consoleFont;
  gxxFont font;
  font.SetTexture(consoleFont.GetTexture());
  for (const Glyph* glyph : {&kGlyphA, &kGlyphG}) {
    gxxFontGlyph g;
    const float top = static_cast<float>(kFontSize - (glyph->row + 1) * kCellHeight);
    g.texLeft = static_cast<float>(glyph->column * kCellWidth) / kFontSize;
    g.texRight = static_cast<float>((glyph->column + 1) * kCellWidth) / kFontSize;
    g.texTop = 1.0f - (top + kCellHeight) / kFontSize;
    g.texBottom = 1.0f - top / kFontSize;
    font.AddGlyph(&g, static_cast<unsigned char>(glyph->code));
  }
  gxxText2D text(&font);
  Draw([&] {
    // 2-D text places its lines with y growing upward from the display's bottom edge.
    text.RenderImmediate("Ag", mlVector2D(100.0f, 448.0f - 100.0f), 1.0f);
  });
  ExpectGlyph(kGlyphA, 100, 100);
  ExpectGlyph(kGlyphG, 100 + kCellWidth, 100);
  Save("text-2d");
}

}  // namespace textScreenshot
