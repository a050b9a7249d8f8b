// Text drawn through the console device the whole way to the picture: the console text and 2-D text over the
// console's built-in font, pixel for pixel against the glyphs the font was drawn from.
#include "graphics/device/GX_ConsoleFont_SGI.h"
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_Text2D.h"
#include "tests/support/TS_ConsoleGlyphs.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <gtest/gtest.h>

namespace textScreenshot {

using ts::kConsoleCellWidth;
using ts::kConsoleGlyphA;
using ts::kConsoleGlyphG;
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
  static void ExpectGlyph(const ts::ConsoleGlyph& glyph, int x, int y) {
    ts::ExpectConsoleGlyph(At, glyph, x, y, kWhite);
  }
};

TEST_F(TextScreenshot, ConsoleTextDrawsEachGlyphWhole) {
  gxxConsoleText_Generic console(device.get());
  ASSERT_TRUE(console.IsUsable());
  Draw([&] {
    console.SetColor(0xFFFFFFFF);
    console.PrintAtPixel(100, 100, "A g");
  });
  ExpectGlyph(kConsoleGlyphA, 100, 100);
  ExpectGlyph(kConsoleGlyphG, 100 + 2 * kConsoleCellWidth, 100);
  Save("console-text");
}

TEST_F(TextScreenshot, TwoDimensionalTextDrawsEachGlyphWhole) {
  // A font whose glyphs are cells of the console's texture.
  gxxConsoleFont_SGI consoleFont;
  gxxFont font;
  ts::AddConsoleGlyphs(font, consoleFont);
  gxxText2D text(&font);
  Draw([&] {
    // 2-D text places its lines with y growing upward from the display's bottom edge.
    text.RenderImmediate("Ag", mlVector2D(100.0f, 448.0f - 100.0f), 1.0f);
  });
  ExpectGlyph(kConsoleGlyphA, 100, 100);
  ExpectGlyph(kConsoleGlyphG, 100 + kConsoleCellWidth, 100);
  Save("text-2d");
}

}  // namespace textScreenshot
