// Text drawn over a scene on the console device, as the game draws its frames: the scene display draws its
// view first and leaves the device's state behind it; the 2-D text and the console text that follow must
// still reach the picture whole.
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/scene/GX_Camera.h"
#include "tests/support/TS_ConsoleGlyphs.h"
#include "tests/support/TS_SceneScreenshot.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

class SceneTextScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    SceneScreenshot::SetUp();
    auto* camera = new gxCamera;
    camera->SetFieldOfView(90.0f);
    camera->SetClipRange(1.0f, 100.0f);
    camera->SetParent(scene.get(), gxSceneNode::kLastChild);
    display->SetCamera(camera);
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

}  // namespace
