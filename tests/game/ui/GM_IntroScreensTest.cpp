/*
 * Checks the legal screen and the controller check screen without a running front end. The legal
 * cases set the global region, load a screen built by the factory and compare the flags its items
 * end up with, so each case must put the region back. The controller cases set a static flag and
 * the presence of an intro object, then read the screen name that ProcessInput answers. Both
 * screens are also made through their factories to compare type names and base classes.
 */
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/ui/framework/FE_ItemImage.h"
#include "game/ui/framework/FE_ItemText.h"
#include "game/ui/screens/GM_ScreenPrGControllerCheck.h"
#include "game/ui/screens/GM_ScreenPrGLegal.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_TextureArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kShown = feItem::c_visible | feItem::c_active;
// Flag 1 taken from a shown item: an item that is not visible is not active either.
constexpr int kHidden = 0;

// Each test builds its screens on the fixture's texture archive. The font manager is shut down in
// TearDown, after the test body's own screens have been destroyed.
class LegalScreen : public ::testing::Test {
 protected:
  // The items load their fonts and textures with the screen.
  void TearDown() override { gxxFontManager::Shutdown(); }
  gxTextureArchive archive;

  // The screen as its UI data gives it: both legal texts and the rating image shown and active.
  static std::unique_ptr<feScreen> Make() {
    // Create hands back a raw pointer, and the unique_ptr at the end takes it over. The item names
    // are the ones the screen looks up; "Other" is a bystander that must keep its flags.
    feScreen* screen = gmScreenPrGLegalFactoryMethod().Create();
    screen->AddItem("LegalText_USA", new feItemText);
    screen->AddItem("LegalText_Europe", new feItemText);
    screen->AddItem("ESRBRating", new feItemImage);
    screen->AddItem("Other", new feItemText);
    for (const char* name : {"LegalText_USA", "LegalText_Europe", "ESRBRating", "Other"}) {
      screen->GetItem(name)->SetFlags(kShown);
    }
    return std::unique_ptr<feScreen>(screen);
  }
};

TEST_F(LegalScreen, OnlyTheRegionsLegalTextAndTheRatingLoseFlag1) {
  // The region is global to the process, so it is saved here and put back at the end, or later
  // tests would run in region -1.
  const int before = utLocalisation::GetRegion();
  struct Case {
    int region;
    int usa;
    int europe;
  };
  // Region 1 alone hides the American text and keeps the European one. Regions 0, 2 and 3 do the
  // reverse, and so does the out-of-range -1.
  for (const Case& c : {Case{1, kHidden, kShown}, Case{0, kShown, kHidden}, Case{2, kShown, kHidden},
                        Case{3, kShown, kHidden}, Case{-1, kShown, kHidden}}) {
    SCOPED_TRACE(c.region);
    utLocalisation_SetRegion(c.region);
    // A fresh screen for each region: the flags cleared for the last one would otherwise still be
    // cleared here.
    std::unique_ptr<feScreen> screen = Make();
    screen->LoadResources();
    EXPECT_EQ(screen->GetItem("LegalText_USA")->GetFlags(), c.usa);
    EXPECT_EQ(screen->GetItem("LegalText_Europe")->GetFlags(), c.europe);
    EXPECT_EQ(screen->GetItem("ESRBRating")->GetFlags(), kHidden) << "the rating in every region";
    EXPECT_EQ(screen->GetItem("Other")->GetFlags(), kShown);
  }
  utLocalisation_SetRegion(before);
}

TEST_F(LegalScreen, AMissingItemOrOneOfAnotherClassIsLeftAlone) {
  const int before = utLocalisation::GetRegion();
  utLocalisation_SetRegion(1);
  // Built by hand instead of with Make, so that two names carry the wrong class. Region 1 would
  // hide both items if their classes fitted.
  std::unique_ptr<feScreen> screen(gmScreenPrGLegalFactoryMethod().Create());
  screen->AddItem("LegalText_USA", new feItemImage);  // an image where the text belongs
  screen->AddItem("ESRBRating", new feItemText);
  screen->GetItem("LegalText_USA")->SetFlags(kShown);
  screen->GetItem("ESRBRating")->SetFlags(kShown);
  ::testing::internal::CaptureStderr();
  screen->LoadResources();
  const std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(screen->GetItem("LegalText_USA")->GetFlags(), kShown);
  EXPECT_EQ(screen->GetItem("ESRBRating")->GetFlags(), kShown);
  EXPECT_NE(output.find("no item \"ESRBRating\" of its class"), std::string::npos) << output;
  // A screen without any of its items loads as well.
  std::unique_ptr<feScreen> empty(gmScreenPrGLegalFactoryMethod().Create());
  empty->LoadResources();
  utLocalisation_SetRegion(before);
}

TEST(IntroScreenFactories, EachMakesItsClassUnderItsTypeName) {
  gmScreenPrGLegalFactoryMethod legal;
  gmScreenPrGControllerCheckFactoryMethod check;
  EXPECT_EQ(legal.GetType(), "GMScreenPrGLegal");
  EXPECT_EQ(check.GetType(), "GMScreenPrGControllerCheck");
  std::unique_ptr<feScreen> a(legal.Create());
  std::unique_ptr<feScreen> b(check.Create());
  EXPECT_STREQ(a->GetType(), "GMScreenPrGLegal");
  EXPECT_STREQ(b->GetType(), "GMScreenPrGControllerCheck");
  EXPECT_NE(dynamic_cast<gmScreenPrGLegal*>(a.get()), nullptr);
  EXPECT_NE(dynamic_cast<gmScreenBG*>(a.get()), nullptr);
  EXPECT_NE(dynamic_cast<gmScreenPrGControllerCheck*>(b.get()), nullptr);
  EXPECT_EQ(dynamic_cast<gmScreenBG*>(b.get()), nullptr);
}

// The intro as the controller check sees it, with player 0's controller as the test says.
class IntroWithController : public gmUIIntro {
 public:
  // The connected flag is set from a derived class, so no real controller is needed.
  explicit IntroWithController(bool connected) { m_controllerConnected = connected; }
};

TEST(ControllerCheckScreen, RunIntroGoesToTheStartMenuAControllerOnwardAndNoneStays) {
  struct Case {
    bool runIntro;
    int intro;  // 0 no intro, 1 without a controller, 2 with one
    const char* next;
  };
  // The localisation always asks for the frequency choice.
  ASSERT_TRUE(utLocalisation::NeedToShowFrequencySelectScreen());
  // With s_RunIntro set, all three intro states lead to the start menu. Without it, an intro that
  // has a controller is needed to move on; otherwise the answer is null.
  for (const Case& c : {Case{true, 0, "%StartMenu"}, Case{true, 1, "%StartMenu"}, Case{true, 2, "%StartMenu"},
                        Case{false, 0, nullptr}, Case{false, 1, nullptr}, Case{false, 2, "%PAL_FrequencySelect"}}) {
    SCOPED_TRACE(std::to_string(c.runIntro) + " " + std::to_string(c.intro));
    gmUIPreGame::s_RunIntro = c.runIntro;
    std::unique_ptr<IntroWithController> intro;
    // The screen is passed no intro. That the object exists while ProcessInput runs is what sets
    // states 1 and 2 apart from state 0.
    if (c.intro != 0) intro = std::make_unique<IntroWithController>(c.intro == 2);
    gmScreenPrGControllerCheck screen;
    // The answer does not depend on the button: inputs 0 to 6 must all give the same one.
    for (feInput input = 0; input <= 6; ++input) {
      const char* next = screen.ProcessInput(input, 0);
      if (c.next == nullptr) {
        EXPECT_EQ(next, nullptr) << "the screen stays, input " << input;
      } else {
        ASSERT_NE(next, nullptr);
        EXPECT_STREQ(next, c.next);
      }
    }
  }
  gmUIPreGame::s_RunIntro = false;
}

}  // namespace
