// What image and text items draw and when, seen on a recording device.
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "tests/game/ui/framework/FE_DrawingFixture.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using feTest::Factories;

// An archive that knows one texture by name.
class OneTextureArchive : public gxTextureArchive {
 public:
  // A name other than "Box" gives null, which is how the tests get an image without a texture. The
  // archive owns the texture, so the returned pointer is good as long as the archive is.
  gxTexture* GetTexture(const char* name) override { return std::string(name) == "Box" ? &box : nullptr; }
  gxTexture box{"Box", "Box.qtf"};
};

class UIDrawing : public feTest::DrawingFixture<OneTextureArchive> {};

TEST_F(UIDrawing, AnImageDrawsItsTextureUprightLessTheOffsetAndNothingWithoutOne) {
  auto* shown = Add<feItemImage>("Shown");
  shown->SetTextureFile("Box");
  shown->SetRectangle(10.0f, 20.0f, 110.0f, 70.0f);
  auto* missing = Add<feItemImage>("Missing");
  missing->SetTextureFile("Nothing");
  missing->SetRectangle(0.0f, 0.0f, 50.0f, 50.0f);
  system.SetVideoModeOffset(mlVector2D(4.0f, 8.0f));
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(shown->GetTransition(), feTransition_Active) << "an image moves in at once";
  EXPECT_EQ(shown->GetResourceCount(), 1);
  // Drops the calls made while moving in, so that the lists below hold what Render does alone.
  device.ClearCalls();
  system.Render();
  const std::string texture = tsRecordingDevice::Pointer(&archive->box);
  EXPECT_EQ(device.CallsNamed("SetTexture"), (std::vector<std::string>{"SetTexture(0, " + texture + ")"}));
  // The offset (4, 8) is taken from both corners: x 10 and 110 become 6 and 106, y 20 and 70
  // become 12 and 62. The larger y carries the texture coordinate 1 and the smaller one 0, which
  // keeps the picture upright. The image without a texture adds no rectangle and no material.
  EXPECT_EQ(device.CallsNamed("RenderRect"),
            (std::vector<std::string>{"RenderRect({6, 62, 0xffffffff, 0, 1}, {106, 12, 0xffffffff, 1, 0})"}));
  EXPECT_EQ(device.CallsNamed("SetMaterial").size(), 1u);
  // Moving out takes it straight to Inactive, freeing its count.
  screen->SetTransition(feTransition_MoveOut);
  EXPECT_EQ(shown->GetTransition(), feTransition_Inactive);
  EXPECT_EQ(shown->GetResourceCount(), 0);
}

TEST_F(UIDrawing, AnImageWithoutATextureArchiveIsFatal) {
  auto* image = Add<feItemImage>("Image");
  image->SetTextureFile("Box");
  // The reset happens in the child process, so the fixture's own archive is still there
  // afterwards.
  EXPECT_EXIT(
      {
        archive.reset();
        image->LoadResources();
      },
      ::testing::ExitedWithCode(1), "no texture archive for \"Box\"(.|\n)*Generic fatal error");
}

TEST_F(UIDrawing, ATextLeavesMoveOutWhenTheFractionIsExactlyZero) {
  auto* text = Add<feItemText>("Text");
  text->SetFontFile("Missing");
  // Moving out takes 0.5 a second off the fraction: 1, then 0.5, then 0 after two updates of one
  // second. These values are exact in binary, so the test can stop on 0 itself, where the text has
  // left but the screen has not.
  screen->SetSpeeds(0.0f, 0.5f);
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(text->GetTransition(), feTransition_Active) << "a text moves in at once";
  ASSERT_NE(text->GetFont(), nullptr);
  screen->SetTransition(feTransition_MoveOut);
  EXPECT_EQ(text->GetTransition(), feTransition_MoveOut);
  system.Update(1.0f);
  EXPECT_EQ(screen->GetTransitionFraction(), 0.5f);
  EXPECT_EQ(text->GetTransition(), feTransition_MoveOut) << "still drawn";
  system.Update(1.0f);
  EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
  EXPECT_EQ(screen->GetTransitionState(), feTransition_MoveOut) << "the screen has not gone below 0 yet";
  EXPECT_EQ(text->GetTransition(), feTransition_Inactive);
  EXPECT_EQ(text->GetFont(), nullptr) << "the font went with the last unload";
  // The manager no longer knows the font either, so the text held the last use of it.
  EXPECT_EQ(gxxFontManager::GetFont("Missing"), nullptr);
}

TEST_F(UIDrawing, TextAlignmentPlacesTheTextInItsBox) {
  auto* text = Add<feItemText>("Text");
  text->SetPosition(100.0f, 300.0f);
  text->SetBox(200.0f, 40.0f);
  struct Case {
    int horizontal;
    int vertical;
    int styleAlignment;
  };
  for (const Case& c : {Case{feItemText::c_left, feItemText::c_top, gxxText2DStyle::TextAlignLeft},
                        Case{feItemText::c_centre, feItemText::c_middle, gxxText2DStyle::TextAlignCentre},
                        Case{feItemText::c_right, feItemText::c_bottom, gxxText2DStyle::TextAlignRight}}) {
    SCOPED_TRACE(c.horizontal);
    text->SetAlignment(c.horizontal, c.vertical);
    // Called directly, as the alignment can be worked out without drawing anything.
    text->Render_SetupAlignment();
    EXPECT_EQ(text->GetStyle().alignment, c.styleAlignment);
    // Without a font the text has no height: the offset is the box's share.
    const float offset = c.vertical == feItemText::c_middle ? 20.0f : c.vertical == feItemText::c_bottom ? 40.0f : 0.0f;
    // The horizontal choice goes into the style and leaves x at the box's edge; the vertical one
    // moves y. With a box 40 high, y is 300 at the top, 280 in the middle and 260 at the bottom.
    EXPECT_EQ(text->GetRenderPosition().x, 100.0f);
    EXPECT_EQ(text->GetRenderPosition().y, 300.0f - offset);
  }
}

}  // namespace
