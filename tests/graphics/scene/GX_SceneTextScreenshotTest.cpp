// Text drawn over a scene on the console device, as the game draws its frames: the scene display draws its
// view first and leaves the device's state behind it; the 2-D text and the console text that follow must
// still reach the picture whole.
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_Text2D.h"
#include "tests/support/TS_ConsoleGlyphs.h"
#include "tests/support/TS_SceneScreenshot.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

class SceneTextScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    SceneScreenshot::SetUp();
    AddCamera();
  }
  static std::uint32_t Pixel(std::array<int, 2> p) { return At(p); }
};

TEST_F(SceneTextScreenshot, TwoDimensionalTextShowsOverTheView) {
  gxxConsoleFont_SGI consoleFont;
  gxxFont font;
  ts::AddConsoleGlyphs(font, consoleFont);
  gxxText2D text(&font);
  RenderView([&] { text.RenderImmediate("Ag", mlVector2D(100.0f, 448.0f - 100.0f), 1.0f); });
  Save("scene-text-2d");
  ts::ExpectConsoleGlyph(Pixel, ts::kConsoleGlyphA, 100, 100, kWhite);
  ts::ExpectConsoleGlyph(Pixel, ts::kConsoleGlyphG, 100 + ts::kConsoleCellWidth, 100, kWhite);
  // Around the text the view's background stays.
  EXPECT_EQ(At({95, 100}), kSceneScreenshotBackground);
}

TEST_F(SceneTextScreenshot, ConsoleTextShowsOverTheView) {
  gxxConsoleText_Generic console(device.get());
  ASSERT_TRUE(console.IsUsable());
  RenderView([&] {
    console.SetColor(0xFFFFFFFF);
    console.PrintAtPixel(100, 100, "A g");
  });
  ts::ExpectConsoleGlyph(Pixel, ts::kConsoleGlyphA, 100, 100, kWhite);
  ts::ExpectConsoleGlyph(Pixel, ts::kConsoleGlyphG, 100 + 2 * ts::kConsoleCellWidth, 100, kWhite);
}

// A dual-field frame renders each field into half the target's height: the view and the 2-D drawing after it
// both land in the field, the 2-D drawing where its display coordinates say, at half height.
TEST_F(SceneTextScreenshot, TwoDimensionalDrawingFollowsAHalfHeightTarget) {
  constexpr std::uint32_t kRed = 0x0000FF;
  device->BeginFrame();
  gxRenderSurface* target = device->GetRenderTarget();
  s_target = target->GetMemoryRange().start / 256;
  const mlVector2D savedScale = target->GetPixelScale();
  target->SetPixelScale(mlVector2D(1.0f, 0.5f));
  device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, true);
  device->SetRenderValue(gxRenderValue_ScreenSpaceScaleX, 1.0f);
  device->SetRenderValue(gxRenderValue_ScreenSpaceScaleY, 0.5f);
  display->Render();
  // Display pixels with y growing upward: rows 260 to 300 from the top, columns 100 to 160.
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(0);
  gxImmediate::RenderRect({100.0f, 448.0f - 300.0f, 0xFFFF0000, 0.0f, 0.0f},
                          {160.0f, 448.0f - 260.0f, 0xFFFF0000, 0.0f, 0.0f});
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  target->SetPixelScale(savedScale);
  Save("scene-half-height-rect");
  // Rows 130 to 150 of the field; nothing where the display rows would have been.
  for (const std::array<int, 2> inside : {std::array{100, 130}, std::array{159, 149}, std::array{130, 140}})
    EXPECT_EQ(At(inside), kRed) << inside[0] << "," << inside[1];
  for (const std::array<int, 2> outside :
       {std::array{130, 128}, std::array{130, 151}, std::array{130, 280}, std::array{98, 140}, std::array{161, 140}})
    EXPECT_NE(At(outside), kRed) << outside[0] << "," << outside[1];
}

}  // namespace
