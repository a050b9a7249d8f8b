// The pop-up message box: where the box and its frame lie, and when nothing is drawn.
#include "game/ui/frontend/GM_UIPopUpOverlay.h"

#include "graphics/device/GX_FontManager.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PopUp : public ::testing::Test {
 protected:
  void SetUp() override {
    gxxFontManager::Startup("/fonts", true);
    gxDeviceViewport viewport{};
    viewport.width = 640;
    viewport.height = 448;
    device.SetViewport(viewport);
    // Setting up the device must not count as drawing, because the tests below expect an empty
    // call list.
    device.ClearCalls();
  }
  void TearDown() override {
    gxxFontManager::Shutdown();
    // The font manager is shared by the whole program, so it is started again after the fixture's
    // own run and left running for later tests.
    gxxFontManager::Startup("", true);
  }
  tsRecordingDevice device;
  gmUIPopUpOverlay popUp;
};

TEST_F(PopUp, TheBoxIsHalfBlackWithATwoPixelWhiteFrame) {
  // A 200 x 20 message on 640 x 448: the box (210, 204)-(430, 254).
  popUp.RenderMsgBox(210.0f, 204.0f, 430.0f, 254.0f);
  // The corners follow from the screen's centre (320, 224): half the text and a margin of 10 to
  // each side gives 320 - 100 - 10 = 210 and 430. Above the text the margin is 10, below it 20:
  // 224 - 10 - 10 = 204 and 224 + 10 + 20 = 254.
  EXPECT_EQ(device.CallsNamed("RenderRect"),
            (std::vector<std::string>{"RenderRect({210, 204, 0x80000000, 0, 0}, {430, 254, 0x80000000, 0, 0})"}));
  const std::string w = "0xffffffff, 0, 0";
  // The two pixels are two nested one-pixel rectangles, the second moved in by one on each side.
  // Each is drawn as two lines from its top left corner and two from its bottom right, and the
  // comparison fixes that order.
  EXPECT_EQ(device.CallsNamed("RenderLine2D"),
            (std::vector<std::string>{
                "RenderLine2D({210, 204, " + w + "}, {430, 204, " + w + "})",
                "RenderLine2D({210, 204, " + w + "}, {210, 254, " + w + "})",
                "RenderLine2D({430, 254, " + w + "}, {430, 204, " + w + "})",
                "RenderLine2D({430, 254, " + w + "}, {210, 254, " + w + "})",
                "RenderLine2D({211, 205, " + w + "}, {429, 205, " + w + "})",
                "RenderLine2D({211, 205, " + w + "}, {211, 253, " + w + "})",
                "RenderLine2D({429, 253, " + w + "}, {429, 205, " + w + "})",
                "RenderLine2D({429, 253, " + w + "}, {211, 253, " + w + "})",
            }));
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(7, 1)", "SetRenderState(4, 2)", "SetRenderState(8, 0)"}));
}

TEST_F(PopUp, NothingIsDrawnWithoutAMessageOrWithoutTheFont) {
  popUp.SetMessage("Controller missing");
  popUp.RenderMessage();
  EXPECT_TRUE(device.Calls().empty()) << "the box never loads its font";
  // With the font loaded here, the empty message is the only reason left for drawing nothing in
  // the next check.
  ASSERT_NE(gxxFontManager::LoadFont(gmUIPopUpOverlay::c_font), nullptr);
  popUp.ClearMessage();
  popUp.RenderMessage();
  EXPECT_TRUE(device.Calls().empty()) << "an empty message";
  // The stand-in font measures nothing: the box is the margins around the screen's centre.
  popUp.SetMessage("Controller missing");
  popUp.RenderMessage();
  EXPECT_EQ(device.CallsNamed("RenderRect"),
            (std::vector<std::string>{"RenderRect({310, 214, 0x80000000, 0, 0}, {330, 244, 0x80000000, 0, 0})"}));
  gxxFontManager::UnloadFont(gmUIPopUpOverlay::c_font);
}

}  // namespace
