// The game's general items: the image with its blend modes, the dummy focus holder.
#include "game/ui/items/GM_ItemDummyFocus.h"
#include "game/ui/items/GM_ItemIconText.h"
#include "game/ui/items/GM_ItemImage.h"
#include "game/ui/items/GM_ItemText.h"
#include "graphics/device/GX_ColorManager.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "tests/game/ui/framework/FE_DrawingFixture.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An archive that knows one texture by name.
class BoxArchive : public gxTextureArchive {
 public:
  // Matches the name exactly, case included, and gives null for other names. The texture is a
  // member, so a test can compare a drawn pointer with the address of box.
  gxTexture* GetTexture(const char* name) override { return std::string(name) == "Box" ? &box : nullptr; }
  gxTexture box{"Box", "Box.qtf"};
};

// The image's text form with the word `from` replaced by `to`, read into a new image.
std::unique_ptr<gmItemImage> ReadWithWord(const gmItemImage& written, const std::string& from,
                                          const std::string& to) {
  tsWritingSerialiser out(false);
  // Serialise serves for both writing and reading, as the serialiser decides, so it is not const;
  // the cast lets a const image be written.
  const_cast<gmItemImage&>(written).Serialise(out);
  std::string text = out.Bytes();
  // The search includes the blank after the word, so a longer word that merely begins with it does
  // not match. The replacement covers from.size() characters and keeps that blank: "Decal "
  // becomes "decalalpha ".
  const std::size_t at = text.find(from + " ");
  EXPECT_NE(at, std::string::npos) << text;
  // A failed EXPECT does not stop the function, and replace at npos would throw, so in that case
  // the text is read unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  auto read = std::make_unique<gmItemImage>();
  ts::SerialiserReader in(text, false);
  read->Serialise(*in);
  return read;
}

TEST(GameItemImage, BlendNamesAreReadInAnyCaseAndAnUnknownWordKeepsTheMode) {
  gmItemImage written;
  written.SetBlendModes(1, 4);  // "Decal", "Add"
  struct Case {
    const char* from;
    const char* to;
    int texture, pixel;
  };
  // Each row alters one of the two words, and the other mode must come back as written: 1 beside a
  // changed "Add", 4 beside a changed "Decal". "Nothing" gives pixel mode 0 because the written 4
  // never reaches the new image.
  const Case cases[] = {
      {"Decal", "decalalpha", 3, 4},
      {"Decal", "MODULATE", 0, 4},
      {"Decal", "Shiny", 0, 4},  // a new image keeps 0
      {"Add", "alphainverse", 1, 13},
      {"Add", "subtract", 1, 12},
      {"Add", "Nothing", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    auto read = ReadWithWord(written, c.from, c.to);
    EXPECT_EQ(read->GetTextureBlendMode(), c.texture);
    EXPECT_EQ(read->GetPixelBlendMode(), c.pixel);
  }
}

TEST(GameItemImage, BothFormsRoundTripTheModesAndTheChainIsTheImagesPlusOne) {
  gmItemImage written;
  written.SetBlendModes(3, 10);
  written.SetRectangle(1.0f, 2.0f, 3.0f, 4.0f);
  written.SetTextureFile("Box");
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    tsWritingSerialiser out(binary);
    written.Serialise(out);
    // Made anew for each form, so the binary pass cannot succeed on values left by the text pass.
    gmItemImage read;
    ts::SerialiserReader in(out.Bytes(), binary);
    read.Serialise(*in);
    EXPECT_EQ(read.GetTextureBlendMode(), 3);
    EXPECT_EQ(read.GetPixelBlendMode(), 10);
    EXPECT_EQ(read.GetX2(), 3.0f);
    EXPECT_EQ(read.GetTextureFile(), "Box");
  }
  std::string chain;
  written.GetVersion(chain);
  EXPECT_EQ(chain, "1:1:1");
  gmItemDummyFocus dummy;
  chain.clear();
  dummy.GetVersion(chain);
  EXPECT_EQ(chain, "1:1");
}

class GameItemDrawing : public feTest::DrawingFixture<BoxArchive> {};

TEST_F(GameItemDrawing, AnImageDrawsInItsBlendModesAndWhiteWithoutATexture) {
  auto* known = Add<gmItemImage>("Known");
  known->SetTextureFile("Box");
  known->SetRectangle(10.0f, 20.0f, 110.0f, 70.0f);
  known->SetBlendModes(3, 2);
  auto* unknown = Add<gmItemImage>("Unknown");
  unknown->SetTextureFile("Nothing");
  unknown->SetRectangle(0.0f, 0.0f, 50.0f, 40.0f);
  unknown->SetBlendModes(0, 10);
  system.SetVideoModeOffset(mlVector2D(4.0f, 8.0f));
  screen->SetTransition(feTransition_MoveIn);
  // The log is emptied after the transition, so the checks below see what Render alone does.
  device.ClearCalls();
  system.Render();
  EXPECT_EQ(device.CallsNamed("SetTexture"),
            (std::vector<std::string>{"SetTexture(0, " + tsRecordingDevice::Pointer(&archive->box) + ")",
                                      "SetTexture(0, " + tsRecordingDevice::Pointer(nullptr) + ")"}));
  // The offset (4, 8) is subtracted, and the first corner pairs the left edge with the lower one.
  // For (10, 20, 110, 70) that gives left 10 - 4 = 6, bottom 70 - 8 = 62, right 106 and top 12.
  // The second image starts at the origin, so its left and top become -4 and -8.
  EXPECT_EQ(device.CallsNamed("RenderRect"),
            (std::vector<std::string>{"RenderRect({6, 62, 0xffffffff, 0, 1}, {106, 12, 0xffffffff, 1, 0})",
                                      "RenderRect({-4, 32, 0xffffffff, 0, 1}, {46, -8, 0xffffffff, 1, 0})"}));
  // State 4 carries the first argument of SetBlendModes and state 8 the second. Both are set again
  // for the second image, so it does not inherit the modes of the first.
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(4, 3)", "SetRenderState(8, 2)", "SetRenderState(4, 0)",
                                      "SetRenderState(8, 10)"}));

  // Moving out keeps it drawn until the screen is Inactive.
  screen->SetSpeeds(0.0f, 1.0f);
  screen->SetTransition(feTransition_MoveOut);
  EXPECT_EQ(known->GetTransition(), feTransition_MoveOut);
  device.ClearCalls();
  system.Render();
  EXPECT_EQ(device.CallsNamed("RenderRect").size(), 2u);
}

TEST_F(GameItemDrawing, ADummyFocusDrawsNothing) {
  Add<gmItemDummyFocus>("Focus");
  screen->SetTransition(feTransition_MoveIn);
  device.ClearCalls();
  system.Render();
  // Checks the whole log and not just RenderRect, so even a stray texture or state change would
  // fail.
  EXPECT_TRUE(device.Calls().empty());
}

TEST(GameItemText, TheGlowHueSwingsBetween180And210OnceASecond) {
  // The hue is a triangle wave: it climbs 30 degrees in the first half second and falls back in
  // the second. At 0.999 it is 180 + 60 * 0.001 = 180.06, which meets the 180 of the next turn
  // without a jump.
  const std::pair<float, float> cases[] = {{0.0f, 180.0f}, {0.25f, 195.0f}, {0.5f, 210.0f}, {0.75f, 195.0f},
                                           {0.999f, 180.06f}};
  for (const auto& [timer, hue] : cases) EXPECT_NEAR(gmItemText::GlowHue(timer), hue, 1e-3f) << timer;
}

TEST_F(GameItemDrawing, AFocusedTextGlowsAndItsTimerWraps) {
  auto* text = Add<gmItemText>("Row");
  text->SetFontFile("Missing");
  text->SetText("Resume");
  screen->SetTransition(feTransition_MoveIn);
  ASSERT_NE(text->GetFont(), nullptr);
  screen->SetFocusedItem(text);
  ASSERT_TRUE(text->IsFocused());
  for (float timer : {0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(timer);
    // Setting the timer directly fixes the phase of the glow, so the expected colour does not
    // depend on earlier updates.
    text->SetGlowTimer(timer);
    text->Render();
    EXPECT_EQ(text->GetStyle().colour, gxColorManager::ConvertHSBToRGB({gmItemText::GlowHue(timer), 0.6f, 1.0f}));
    EXPECT_EQ(text->GetStyle().sizeScale, 1.0f) << "the plain drawing goes back to the item's size";
  }
  text->SetGlowTimer(0.9f);
  text->Update(0.25f);
  // 0.9 + 0.25 = 1.15, and the wrap keeps the remainder 0.15 instead of starting again from 0.
  EXPECT_NEAR(text->GetGlowTimer(), 0.15f, 1e-6f);
}

TEST_F(GameItemDrawing, ADisabledTextStaysVisibleAndDrawsGrey) {
  auto* text = Add<gmItemText>("Row");
  text->SetFontFile("Missing");
  text->SetText("Load");
  text->SetFlags(feItem::c_visible | feItem::c_disabled);
  screen->SetTransition(feTransition_MoveIn);
  device.ClearCalls();
  text->Render();
  EXPECT_EQ(text->GetStyle().colour, gxColorGrey);
}

TEST_F(GameItemDrawing, ACentredTextIsPlacedByItsMeasuredWidthOthersAtX) {
  struct Case {
    int alignment;
    const char* text;
  };
  for (const Case& c : {Case{feItemText::c_centre, "MM"}, Case{feItemText::c_left, "MM"}, Case{feItemText::c_right, "MM"}}) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.alignment));
    // The three texts stay on the same screen, so the alignment is put into the name to keep the
    // names distinct.
    auto* text = Add<gmItemText>(std::string("T") + c.text + std::to_string(c.alignment));
    text->SetFontFile("Missing");
    text->SetText(c.text);
    text->SetPosition(100.0f, 300.0f);
    text->SetBox(200.0f, 40.0f);
    text->SetAlignment(c.alignment, feItemText::c_top);
    text->ExecTransition_MoveIn();
    ASSERT_NE(text->GetFont(), nullptr);
    // The glyph-less stand-in font measures every text 0 wide: the centre of the box.
    const float width = text->GetDrawer().GetLength(c.text, nullptr);
    // With a width of 0 the centred x is 100 + 200 / 2 = 200, well away from the 100 expected of
    // the other two, so a text that ignored its alignment would be caught.
    if (c.alignment == feItemText::c_centre) {
      EXPECT_FLOAT_EQ(text->GetRenderPosition().x, 100.0f + (200.0f - width) / 2.0f);
      EXPECT_EQ(text->GetStyle().alignment, gmItemText::c_centredStyleAlignment);
    } else {
      EXPECT_EQ(text->GetRenderPosition().x, 100.0f);
    }
  }
}

TEST_F(GameItemDrawing, TheIconTurnsLikeACoinAboutItsCentre) {
  auto* icon = Add<gmItemIconText>("Coin");
  icon->SetFontFile("Missing");
  icon->SetIcon(100.0f, 50.0f, 140.0f, 90.0f, "Box");
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(icon->GetIconTexture(), &archive->box);
  const float pi = 3.14159265f;
  struct Case {
    float spin;
    const char* rect;
  };
  // The icon spans x 100 to 140, so its centre is 120 and its half width 20. The rows fit a half
  // width of 20 * (1 - sin(spin)) / 2: 0 at a quarter turn, 20 at three quarters and 10 at 0. The
  // height stays 50 to 90 throughout.
  const Case cases[] = {
      {pi / 2.0f, "RenderRect({120, 90, 0xffffffff, 0, 1}, {120, 50, 0xffffffff, 1, 0})"},
      {3.0f * pi / 2.0f, "RenderRect({100, 90, 0xffffffff, 0, 1}, {140, 50, 0xffffffff, 1, 0})"},
      {0.0f, "RenderRect({110, 90, 0xffffffff, 0, 1}, {130, 50, 0xffffffff, 1, 0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin);
    icon->SetSpin(c.spin);
    device.ClearCalls();
    icon->Render();
    EXPECT_EQ(device.CallsNamed("RenderRect"), std::vector<std::string>{c.rect});
    EXPECT_EQ(device.CallsNamed("SetRenderState"),
              (std::vector<std::string>{"SetRenderState(4, 0)", "SetRenderState(8, 2)"}));
  }
  icon->SetSpin(6.0f);
  // The spin gains 4 radians a second: 6.0 + 4 * 0.125 = 6.5, which is past 2 pi and so comes back
  // as about 0.217.
  icon->Update(0.125f);
  EXPECT_NEAR(icon->GetSpin(), 6.5f - 2.0f * pi, 1e-5f) << "wrapped past a turn";
  std::string chain;
  icon->GetVersion(chain);
  EXPECT_EQ(chain, "1:2:1:1");
}

TEST(GameItemText, TheSerialisedFormIsRefused) {
  gmItemText text;
  // The statement runs in a child process, so the fatal exit does not end the test run. The
  // pattern allows further output, line breaks included, between the two messages.
  EXPECT_EXIT(
      {
        tsWritingSerialiser out(false);
        text.Serialise(out);
      },
      ::testing::ExitedWithCode(1), "GMItemText: a menu text has no serialised form(.|\n)*Generic fatal error");
}

}  // namespace
