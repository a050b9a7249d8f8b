// A screen of UI data drawn through the console's render device to the picture the GS shows: an image and
// two texts in the sample disc's font, one focused and one disabled.
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/font/TL_FontImages.h"
#include "tools/texture/TL_QtfWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Renders one screen of text-form UI data through the render device and compares single pixels of
// the screenshot with the colours expected there. The fixture writes a font and a panel texture to
// a temporary data root, starts the font manager on it, hands the device to a feSystem and only
// then reads the screen. The test shows the screen, Draw renders one frame of it, and Save comes
// before the pixels are looked up with At.
constexpr std::uint32_t kImageColour = 0xFF20C040;

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The screen as its UI data gives it.
const char* const kScreen =
    "~UISystem\n{\n\tVersion = 1\n\t~Screen \"Menu\"\n\t{\n\t\tVersion = 2\n\t\t\"Start\" 0 0\n"
    "\t\t~ItemImage \"Panel\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n"
    "\t\t\t40 40 104 104 \"Textures/Panel\" 0\n\t\t}\n"
    "\t\t~ItemActiveText \"Start\"\n\t\t{\n\t\t\tVersion = 1:2\n\t\t\t\"active visible \"\n"
    "\t\t\t200 60 200 20 \"left\" 1 4294967295 \"KEY_START\" \"Sample\"\n\t\t\t\"\" \"Quit\" \"\" \"\" \"\" \"\"\n\t\t}\n"
    "\t\t~ItemActiveText \"Quit\"\n\t\t{\n\t\t\tVersion = 1:2\n\t\t\t\"visible disabled \"\n"
    "\t\t\t200 100 200 20 \"left\" 1 4294967295 \"KEY_QUIT\" \"Sample\"\n\t\t\t\"Start\" \"\" \"\" \"\" \"\" \"\"\n\t\t}\n"
    "\t}\n}\n";

class UIScreenPicture : public CubeScreenshot {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    // The sample disc's font and a one-colour panel, as the disc builder makes them.
    tlGlyphTable table;
    std::string error;
    const char* source = std::getenv("ROBOTS_SOURCE_DIR");
    ASSERT_TRUE(tlReadGlyphTable(std::string(source) + "/tools/font/misc-fixed-7x14.txt", table, error)) << error;
    const tlSampleFont font = tlDrawSampleFont(table, "fonts/Sample");
    tlQtfOptions fontOptions;
    fontOptions.code = 0x8A;
    root.Write("fonts/Sample.qtf", Bytes(tlWriteQtf(tlEncodeQtf(font.image, fontOptions), false)));
    root.Write("fonts/Sample.vbn", tlWriteFontSet(font.set, true, 2.0f));
    tlImage panel;
    panel.width = panel.height = 16;
    // 256 is 16 by 16. The box from 40 to 104 stretches the panel to 64 pixels each way, and with
    // a single colour throughout the scaling cannot change what a sampled pixel should be.
    panel.pixels.assign(256, kImageColour);
    root.Write("Textures/Panel.qtf", Bytes(tlWriteQtf(tlEncodeQtf(panel, tlQtfOptions()), false)));
    gxxFontManager::Startup("/fonts", true);
    archive = std::make_unique<gxTextureArchiveSimple>();
    system.SetDevice(device.get());
    feTest::Read(system, kScreen, false);
  }
  // The screens are deleted while the font manager, the archive and the device still exist, and
  // the base class is torn down last, in the reverse of SetUp.
  void TearDown() override {
    system.DeleteAllScreens();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    archive.reset();
    CubeScreenshot::TearDown();
  }
  void Draw() {
    device->BeginFrame();
    // The target is read inside the frame, so it is the buffer the screen is drawn to. Its start
    // is kept in units of 256: 573440 would become 2240.
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    system.Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  tsTempDataRoot root;
  feTest::Factories factories;
  feSystem system{&factories.items, &factories.screens};
  std::unique_ptr<gxTextureArchiveSimple> archive;
};

TEST_F(UIScreenPicture, ImageAndFocusedAndDisabledTexts) {
  // The data gives both speeds as 0, so the screen is Active with "Start" focused when this
  // returns, and Draw needs no Update first.
  ASSERT_TRUE(system.GoToScreen("Menu", false));
  Draw();
  Save("ui-screen");
  // The frame buffer holds the colour's bytes in the GS order, red lowest.
  const std::uint32_t panel = (kImageColour & 0xFF) << 16 | (kImageColour & 0xFF00) | (kImageColour >> 16 & 0xFF);
  // The top eight bits are dropped, leaving 24 bits as in panel, which works out as 0x40C020 from
  // 0xFF20C040.
  const std::uint32_t background = kBackground & 0xFFFFFF;
  constexpr std::uint32_t kInk = 0xFFFFFF;
  struct Pixel {
    int x;
    int y;
    std::uint32_t colour;
    const char* what;
  };
  // The panel fills pixels 40 to 103, so 104 is already outside. Both texts start at x 200 with
  // their prefix to the left, and matching points lie 6 and 12 rows below each text's y, so only
  // the upright at x 176 tells + from -.
  const Pixel pixels[] = {
      {40, 40, panel, "the panel's top-left pixel"},
      {72, 72, panel, "the panel's middle"},
      {103, 103, panel, "the panel's bottom-right pixel"},
      {39, 40, background, "left of the panel"},
      {104, 104, background, "below and right of the panel"},
      {200, 62, kInk, "the K of the focused text starts at its x"},
      {200, 102, kInk, "the K of the disabled text"},
      {176, 66, kInk, "the upright of the focused text's +"},
      {172, 72, kInk, "the bar of the focused text's +"},
      {176, 106, background, "the disabled text's - has no upright"},
      {172, 112, kInk, "the disabled text's -"},
      {170, 72, background, "nothing before the prefix"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At({p.x, p.y}), p.colour) << p.what;
}

}  // namespace
