// The character ring with the hero's front-end model loaded from a sample figure: the idles it blends
// between on entry and on leaving, and the acknowledge drawn at a choice, whose length sets the move-out.
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenPrGRingCharacterSelect.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/room/GM_UIModelHandler.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_UIModelDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Loads the character ring with an animated model and checks which animation carries the weight at
// each stage of a visit. SetUp writes a model dictionary, figure and database under a temporary
// root, starts the model handler on them, and then loads the screen, which works with the
// handler's animation controllers. The test enters, chooses and leaves, and calls Blend after each
// step, because weights move through tweens and would otherwise be read half way. The source
// reader below returns an empty string when it has no file to give, and SetUp takes that as a
// reason to skip.
std::string PrGRingModelsSource(const std::string& name) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  // No variable means no source folder. A file that cannot be opened also ends up as an empty
  // string, so callers have one case to check.
  if (source == nullptr) return {};
  std::ifstream in(std::string(source) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Brisko's front-end model made from the sample hero figure, in a front end without its room.
class PrGRingModels : public ::testing::Test {
 protected:
  // The systems start first, then the files are written, and after them the model handler, which
  // needs both. The screen is loaded last, once its two items are added and the handler is
  // running.
  void SetUp() override {
    const std::string dictionary = PrGRingModelsSource("data/userinterface/UIData/PreGame/UIModels.tmd");
    if (dictionary.empty() || !ts::SampleFigure("Char_Valcor").Found()) GTEST_SKIP() << "no source folder";
    // Set only after the skip check, because TearDown runs for a skipped test as well.
    started = true;
    gxSystem::Startup();
    gxSceneManager::Startup();
    gmLevelStream::Startup();
    anAnimationManager::Startup(500, 50, 50);
    archive = std::make_unique<gmModelArchive>();
    root.Write("USERINTERFACE/UIDATA/PREGAME/UIMODELS.TMD", dictionary);
    root.Write("MODELS/CHAR_VALCOR.GBIN", ts::SampleFigure("Char_Valcor").WriteWithoutMeshes(true));
    scene = std::make_unique<gxSceneNode>();
    // The database entry gives Char_Brisko the Char_Valcor figure, which is why the controllers
    // are asked for by the first name.
    root.Write("USERINTERFACE/UIDATA/PREGAME/UIMODELS_HELIANTS.TDB",
               ts::UIModelDatabaseText({{"AnimatingModel", "Char_Brisko", "Char_Valcor", "Models/", "Valcor", {}}}));
    gmUIModelHandler::Startup(scene.get());
    ASSERT_NE(gmUIModelHandler::GetInstance(), nullptr);
    heroes = new gmScreenPrGRingCharacterSelect;
    system.AddScreen("CharacterSelectRing", heroes);
    system.AddScreen("MainMenuRing", new gmScreen);
    heroes->AddItem("HelpText", new gmItemHelpText);
    heroes->AddItem("ExtraInfo", new gmItemExtraInfoHeliant);
    // Speeds are per second, so a transition at 4.0 lasts a quarter of a second. A choice replaces
    // the move-out speed with one taken from the acknowledge.
    heroes->SetSpeeds(4.0f, 4.0f);
    heroes->LoadResources();
  }
  // Runs roughly backwards: the screen lets go of its resources while the model handler is still
  // up, and the scene node and archive go before the systems beneath them.
  void TearDown() override {
    if (!started) return;
    heroes->UnloadResources();
    system.DeleteAllScreens();
    gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
    gmUIModelHandler::Shutdown(false);
    scene.reset();
    archive.reset();
    anAnimationManager::Shutdown();
    gmLevelStream::Shutdown();
    gxSystem::Shutdown();
  }
  // Returns null when the model lacks the animation. The test checks all names once at its start,
  // so it can use the results directly afterwards.
  static anAnimationController* Controller(const char* animation) {
    return gmUIModelHandler::GetInstance()->GetModelAnimController("Char_Brisko", animation);
  }
  // Every controller's tween run to its end.
  static void Blend() {
    // One second is more than the tweens need, so afterwards a weight is at its final 0 or 1 and
    // can be compared exactly.
    for (const char* animation : gmScreenPrGRingCharacterSelect::c_animationNames) {
      if (anAnimationController* controller = Controller(animation)) controller->UpdateTween(1.0f);
    }
  }

  bool started = false;
  tsTempDataRoot root;
  std::unique_ptr<gmModelArchive> archive;
  std::unique_ptr<gxSceneNode> scene;
  // The turntable, which tells the screen the hero facing the camera.
  gmUICharacterScreensEffects characters;
  feSystem system{nullptr, nullptr};
  gmScreenPrGRingCharacterSelect* heroes = nullptr;
};

// Walks one visit from entry to inactive. At each stage the outgoing animation must reach weight 0
// or the incoming one weight 1, so a blend that forgets either side is noticed.
TEST_F(PrGRingModels, EnteringBlendsToTheFirstIdleAChoiceToAnAcknowledgeAndLeavingToTheSecondIdle) {
  for (const char* animation : gmScreenPrGRingCharacterSelect::c_animationNames) {
    ASSERT_NE(Controller(animation), nullptr) << animation;
  }
  // Loading has already made hero 1 current and turned him to the camera, so Select below is
  // accepted.
  ASSERT_EQ(heroes->GetCurrent(), 1);
  ASSERT_EQ(characters.m_Character, 1);
  system.GoToScreen("CharacterSelectRing", false);
  heroes->SetTransition(feTransition_Active);
  Blend();
  EXPECT_TRUE(Controller("UIIdle01")->IsPlaying());
  EXPECT_FLOAT_EQ(Controller("UIIdle01")->GetWeight(), 1.0f);
  for (const char* other : {"UIAcknowledge01", "UIAcknowledge02", "UIAcknowledge03"}) {
    EXPECT_FALSE(Controller(other)->IsPlaying()) << other;
  }

  heroes->ProcessInput(feInput_Select, 0);
  Blend();
  EXPECT_FLOAT_EQ(Controller("UIIdle01")->GetWeight(), 0.0f);
  const anAnimationController* chosen = nullptr;
  // Which acknowledge plays is left open. The loop accepts any of the three but reports a second
  // one playing at the same time.
  for (const char* acknowledge : {"UIAcknowledge01", "UIAcknowledge02", "UIAcknowledge03"}) {
    const anAnimationController* controller = Controller(acknowledge);
    if (!controller->IsPlaying()) continue;
    EXPECT_EQ(chosen, nullptr) << "one acknowledge only";
    chosen = controller;
  }
  ASSERT_NE(chosen, nullptr);
  EXPECT_FLOAT_EQ(chosen->GetWeight(), 1.0f);
  // The move-out has to last as long as the chosen animation needs, so the rate is computed from
  // that controller's length and not from a fixed number.
  EXPECT_FLOAT_EQ(heroes->GetMoveOutSpeed(),
                  gmScreenPrGRingCharacterSelect::AcknowledgeMoveOutRate(chosen->GetLength()));
  EXPECT_GT(heroes->GetMoveOutSpeed(), 0.0f);

  // At most 100 steps of 0.05, or 5 seconds. A rate of zero would never finish, and the cap turns
  // that into a failed assertion instead of a hang.
  for (int i = 0; i < 100 && heroes->GetTransitionState() != feTransition_Inactive; ++i) heroes->Update(0.05f);
  ASSERT_EQ(heroes->GetTransitionState(), feTransition_Inactive);
  Blend();
  EXPECT_TRUE(Controller("UIIdle02")->IsPlaying());
  EXPECT_FLOAT_EQ(Controller("UIIdle02")->GetWeight(), 1.0f);
  EXPECT_FLOAT_EQ(chosen->GetWeight(), 0.0f) << "the acknowledge fades out";
}

}  // namespace
