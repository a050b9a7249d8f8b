// The main ring and the character ring over a small room made in memory, with the room's camera way points:
// the faces the ring turns to and the screens they lead to, the rings' drop and the camera by the hero on
// entry and by the face left for, the rotation loop's one voice, the stick's click; the turntable's turns and
// their delay, the one hero that can be chosen, the reload flag, Cancel's way back, the panel that holds the
// input, the move-out that an acknowledge of any length leaves, and the items the screens cannot run without.
#include "game/ui/screens/GM_ScreenPrGRing.h"

#include "files/ST_StringTable.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenPrGRingCharacterSelect.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the main ring screen and the character ring screen against the room's ring, turntable and
// camera objects, and checks both sides after each input. ShowRingOn and ShowHeroes turn the room
// first and then show the screen, because a screen takes its starting face or hero from the room
// on entry. The tests then call ProcessInput and Update themselves and use the Settle helpers to
// run a turn to its end. Hero data and the reload flag are static, so the fixture resets them.
// Later fixtures add a scripted pad, and the sample data files read by the front end itself.
constexpr int kPrGRingTitle = gmUIRingEffects::c_mainMenuRing;
constexpr int kPrGRingLabel = 0;  // "A_Ring_01_01"
constexpr float kPrGRingFrame = 1.0f / 30.0f;

// Ring controls whose loop voices are numbered from 1 and noted instead of played.
class PrGRingCountingControls : public gmRingScreenControls {
 public:
  // The list belongs to the test and is held by reference, so it has to stay alive for as long as
  // a loop can start or stop.
  explicit PrGRingCountingControls(std::vector<std::string>& voices) : m_voices(voices) {}

 protected:
  // Counting starts at 1 because 0 is the value the controls report when no voice is playing.
  unsigned int StartLoop(gmSoundID) override {
    m_voices.push_back("start " + std::to_string(++m_next));
    return m_next;
  }
  void StopLoop(unsigned int voice) override { m_voices.push_back("stop " + std::to_string(voice)); }

 private:
  std::vector<std::string>& m_voices;
  unsigned int m_next = 0;
};

// The room, its effects and way points, and a system holding the two ring screens among plain screens to
// go to. Both ring screens carry their items and are loaded.
class PrGRingScreens : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so device stands before room and cameraRoom
  // before handler, which each take the earlier one.
  PrGRingScreens() : room(device), handler(nullptr, &cameraRoom) {}
  // The room objects and way points come first, then the screens with their items, and loading
  // comes last: LoadResources is fatal when an item is missing. Loading the character ring also
  // makes hero 1 the player's hero, which many tests start from.
  void SetUp() override {
    gxRenderDeviceBase::s_instance = nullptr;
    rings.StartUp();
    characters.StartUp();
    options.StartUp();
    // One way point per known name, placed under the handler. Camera() compares these names, so a
    // missing one would look like a camera that did not move.
    for (int i = 0; i < UICameraWayPointCount; ++i) {
      auto* wayPoint = new gmUICameraWayPoint;
      wayPoint->SetName(gmUICameraHandler::c_wayPointNames[i]);
      wayPoint->SetParent(&handler, gxSceneNode::kLastChild);
    }
    Hero().ClearData();
    // Plain screens stand in as destinations. The two ring screens are added below under their own
    // names, so each can be the other's real target.
    for (const char* target : {"ExitScreen", "OptionsScreen", "LevelSelectRing", "GizmiteButtonSelect"}) {
      system.AddScreen(target, new gmScreen);
    }
    ring = new gmScreenPrGRing;
    system.AddScreen("MainMenuRing", ring);
    ringHelp = AddHelp(ring);
    // At 4.0 per second a transition lasts 0.25 s.
    ring->SetSpeeds(4.0f, 4.0f);
    heroes = new gmScreenPrGRingCharacterSelect;
    system.AddScreen("CharacterSelectRing", heroes);
    heroHelp = AddHelp(heroes);
    panel = new gmItemExtraInfoHeliant;
    panel->Initialise(heroes, heroes->AddItem("ExtraInfo", panel));
    heroes->SetSpeeds(4.0f, 4.0f);
    ring->LoadResources();
    heroes->LoadResources();
  }
  // Both screens release their resources before the system deletes them. The static hero data and
  // reload flag are reset so that no later test sees this one's choice.
  void TearDown() override {
    ring->UnloadResources();
    heroes->UnloadResources();
    system.DeleteAllScreens();
    Hero().ClearData();
    gmUIPreGame::s_ReloadLevel = false;
  }
  // The item is handed to the screen, and the returned pointer is only for reading the pending
  // help lines.
  static gmItemHelpText* AddHelp(feScreen* screen) {
    auto* help = new gmItemHelpText;
    help->Initialise(screen, screen->AddItem("HelpText", help));
    return help;
  }
  static gmMetaGameHeliantData& Hero() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }

  // The screen shown at once and active (a visit of its own: one still shown leaves first).
  void Show(feScreen* screen) {
    // A repeated visit needs a real entry, since drop heights, the camera and the starting hero
    // are all set on entry. A screen still shown is therefore made inactive first.
    if (screen->GetTransitionState() != feTransition_Inactive) screen->SetTransition(feTransition_Inactive);
    system.GoToScreen(*screen->GetName(), false);
    screen->SetTransition(feTransition_Active);
    // Sounds of the way in are dropped, so tests can compare the whole list of what was heard.
    sounds.Clear();
  }
  // The main ring shown on a face, the ring settled there.
  void ShowRingOn(int face) {
    // The ring must be at rest on the face before the screen is shown. Otherwise the screen would
    // enter in the middle of a turn and the label would still be the old one.
    rings.SpinMainMenuRing(face);
    SettleRings();
    Show(ring);
  }
  // Waits for two things: the title ring has stopped turning and the label ring has dropped back
  // in. The limit of 2000 frames is about 67 seconds of ring time, so a ring that never settles
  // fails the test's checks instead of hanging.
  void SettleRings() {
    for (int i = 0; i < 2000 && (rings.m_Rings[kPrGRingTitle].m_Turning || !rings.m_Rings[kPrGRingLabel].m_Settled);
         ++i) {
      rings.Update(kPrGRingFrame);
    }
  }
  // The character ring shown with that hero facing the camera, the turntable at rest.
  void ShowHeroes(unsigned short hero) {
    characters.SetCharacterFacingCameraInstant(hero);
    Show(heroes);
    // Entry may leave the turntable moving. It is run to rest, and the sounds are cleared again,
    // so a test hears its own turn alone.
    SettleHub();
    sounds.Clear();
  }
  // Updates the turntable and not the screen, so the screen's own turn delay does not run down
  // here.
  void SettleHub() {
    for (int i = 0; i < 2000 && characters.m_HubState.m_Turning; ++i) characters.Update(kPrGRingFrame);
  }
  // The name of the way point the current camera heads for, or an empty string when there is no
  // camera, target or name.
  std::string Camera() const {
    const gmUICamera* camera = handler.GetCurrentCamera();
    const gmUICameraWayPoint* target = camera != nullptr ? camera->GetTargetNode() : nullptr;
    return target != nullptr && target->GetName() != nullptr ? target->GetName() : "";
  }
  // The screen the system goes to, or "" when the shown one stays.
  std::string Pending() const {
    const feScreen* screen = system.GetPendingScreen();
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  void PanelSlide(float seconds) {
    // Small steps let the panel pass through its slide states as it would in play.
    for (float t = 0.0f; t < seconds; t += 0.05f) panel->Update(0.05f);
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  ts::FrontEndRoom room;
  gmUIRingEffects rings;
  gmUICharacterScreensEffects characters;
  gmUIOptionsScreensEffects options;
  gxSceneNode cameraRoom;
  gmUICameraHandler handler;
  tsUISoundsHeard sounds;
  feSystem system{nullptr, nullptr};
  gmScreenPrGRing* ring = nullptr;
  gmItemHelpText* ringHelp = nullptr;
  gmScreenPrGRingCharacterSelect* heroes = nullptr;
  gmItemHelpText* heroHelp = nullptr;
  gmItemExtraInfoHeliant* panel = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Main ring.

TEST_F(PrGRingScreens, RightAndLeftTurnTheRingOneFaceAroundBothEndsAndTheLabelFollowsOnceItSettles) {
  // The five faces form a loop: Right goes one down and Left one up. From 0 Right wraps to 4, and
  // from 4 Left wraps to 0.
  const struct {
    int from;
    feInput input;
    int to;
  } cases[] = {
      {0, feInput_Right, 4}, {4, feInput_Left, 0}, {2, feInput_Right, 1}, {2, feInput_Left, 3}, {3, feInput_Left, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.input));
    ShowRingOn(c.from);
    EXPECT_EQ(ring->GetCurrentFace(), c.from);
    ring->ProcessInput(c.input, 0);
    EXPECT_EQ(rings.m_MainMenuRingFace, c.to);
    EXPECT_EQ(ring->GetCurrentFace(), c.to);
    EXPECT_EQ(ring->GetPreviousFace(), c.from);
    EXPECT_TRUE(rings.m_Rings[kPrGRingTitle].m_Turning);
    EXPECT_EQ(ringHelp->GetPendingLine1(), gmScreenPrGRing::c_RingHelpTextKeys[c.to]);
    EXPECT_EQ(ringHelp->GetPendingLine2(), "");
    EXPECT_EQ(Count("UI_Scroll"), 0) << "no button was pressed";
    // The label ring fades out and drops back in: the old label until it has settled.
    EXPECT_EQ(ring->GetShownLabel(), gmScreenPrGRing::c_RingKeys[c.from]) << "no string table: the keys";
    // The title ring has turned and the label ring is ready again, so the label may now change.
    SettleRings();
    EXPECT_EQ(ring->GetShownLabel(), gmScreenPrGRing::c_RingKeys[c.to]);
  }
}

// Goes through all faces in one test, which works because each pass finishes its screen change
// before the next.
TEST_F(PrGRingScreens, SelectLeavesForTheScreenOfTheFaceShown) {
  for (int face = 0; face < gmScreenPrGRing::c_faceCount; ++face) {
    SCOPED_TRACE(face);
    ShowRingOn(face);
    ring->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(Pending(), gmScreenPrGRing::c_RingScreens[face]);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Select"});
    // A second is longer than the quarter-second move-out, so these two updates finish leaving and
    // going to the target before the next face is shown.
    system.Update(1.0f);
    system.Update(1.0f);
  }
  EXPECT_STREQ(gmScreenPrGRing::c_RingScreens[4], "CharacterSelectRing");
  EXPECT_STREQ(gmScreenPrGRing::c_RingScreens[2], "LevelSelectRing");
}

// Companions are attached first, so the set to be recorded is not 0 and can be told from the
// cleared value.
TEST_F(PrGRingScreens, TheLoadoutFaceRemembersTheHerosCompanionsAsTheyWereOnTheWayIn) {
  // The hero data is shared with other tests, so what slots 0 and 2 held is kept and put back at
  // the end. The other slots are not touched.
  const std::uint64_t before = Hero().GetAttachedGizmites();
  const std::uint64_t slot0 = Hero().GetAttachedGizmite(0);
  const std::uint64_t slot2 = Hero().GetAttachedGizmite(2);
  Hero().AttachGizmite(0, 0x1);
  Hero().AttachGizmite(2, 0x200);
  const std::uint64_t attached = Hero().GetAttachedGizmites();
  ASSERT_NE(attached, 0u);
  for (int face = 0; face < gmScreenPrGRing::c_faceCount; ++face) {
    SCOPED_TRACE(face);
    // Cleared for each face, or the value recorded at face 3 would still be there at face 4.
    gmScreenPrGRingGizmiteButtonSelect::m_MoveInEquippedSet = 0;
    ShowRingOn(face);
    ring->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(gmScreenPrGRingGizmiteButtonSelect::m_MoveInEquippedSet, face == 3 ? attached : 0u)
        << "only the loadout's face records the companions";
    system.Update(1.0f);
    system.Update(1.0f);
  }
  Hero().AttachGizmite(0, slot0);
  Hero().AttachGizmite(2, slot2);
  EXPECT_EQ(Hero().GetAttachedGizmites(), before);
}

// The hero is set on the turntable before the ring is shown, because the extra drop and the camera
// are chosen on entry. Both rings get the same drop so that title and label stay together.
TEST_F(PrGRingScreens, TheRingsDropFurtherAndTheCameraStandsByTheHeroFacingTheCameraOnEntry) {
  const struct {
    unsigned short hero;
    float drop;
    const char* camera;
  } cases[] = {{0, 0.0f, "UIMainMenuVlc"}, {1, 0.5f, "UIMainMenuBK"}, {2, 0.2f, "UIMainMenuMX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hero);
    characters.SetCharacterFacingCameraInstant(c.hero);
    ShowRingOn(3);
    EXPECT_FLOAT_EQ(rings.m_Rings[kPrGRingTitle].m_ExtraDropHeight, c.drop);
    EXPECT_FLOAT_EQ(rings.m_Rings[kPrGRingLabel].m_ExtraDropHeight, c.drop);
    EXPECT_EQ(Camera(), c.camera);
    EXPECT_FLOAT_EQ(rings.m_Rings[kPrGRingLabel].m_RestScale, 0.7f);
    EXPECT_EQ(ringHelp->GetPendingLine1(), "KEY_HELPTEXT_MAINMENU_GIZMITES");
    // Leaving: the extra drop goes and the rings slide back up.
    ring->ProcessInput(feInput_Select, 0);
    // The drop is removed at the moment of choosing, while the label's scale returns from 0.7 to
    // 1.0 only once the screen is inactive.
    EXPECT_FLOAT_EQ(rings.m_Rings[kPrGRingTitle].m_ExtraDropHeight, 0.0f);
    EXPECT_FLOAT_EQ(rings.m_Rings[kPrGRingLabel].m_ExtraDropHeight, 0.0f);
    // Ten steps of 0.2 are 2 seconds, well over the quarter second needed, and the assertion after
    // the loop catches a screen that never leaves.
    for (int i = 0; i < 10 && ring->GetTransitionState() != feTransition_Inactive; ++i) system.Update(0.2f);
    ASSERT_EQ(ring->GetTransitionState(), feTransition_Inactive);
    EXPECT_FLOAT_EQ(rings.m_Rings[kPrGRingLabel].m_RestScale, 1.0f);
  }
}

// The camera is chosen late, when the screen goes inactive. The test therefore looks twice: just
// after Select, where it must still stand by the hero, and after the move-out.
TEST_F(PrGRingScreens, GoingInactiveLeavesTheCameraOnTheOptionScreensOnlyForOptionsAndExit) {
  const struct {
    int face;
    const char* camera;
  } cases[] = {{1, "UIOptionsScreen1"}, {0, "UIOptionsScreen2"}, {2, "UIMainMenuBK"}, {4, "UIMainMenuBK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    characters.SetCharacterFacingCameraInstant(1);
    ShowRingOn(c.face);
    ring->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(Camera(), "UIMainMenuBK") << "still moving out";
    for (int i = 0; i < 10 && ring->GetTransitionState() != feTransition_Inactive; ++i) system.Update(0.2f);
    ASSERT_EQ(ring->GetTransitionState(), feTransition_Inactive);
    // Face 4 leads to the character ring, a full screen here that has cameras of its own, so its
    // camera is not compared.
    if (c.face != 4) {
      EXPECT_EQ(Camera(), c.camera);
    }
  }
}

// Records starts and stops as text, so a missing stop, a second start or a wrong voice number all
// show up in one comparison.
TEST_F(PrGRingScreens, TheRotationLoopStartsOnATurnFromRestOnceAndStopsNearTheFace) {
  std::vector<std::string> voices;
  // Replaced before the ring is shown, so no sound of this visit goes through the original
  // controls.
  ring->ReplaceRingControls(std::make_unique<PrGRingCountingControls>(voices));
  ShowRingOn(2);
  ring->ProcessInput(feInput_None, 0);
  EXPECT_TRUE(voices.empty()) << "at rest";
  ring->ProcessInput(feInput_Left, 0);
  ring->ProcessInput(feInput_None, 0);
  EXPECT_EQ(voices, std::vector<std::string>{"start 1"}) << "0.2 of a turn to go is 0.4 of a half turn";
  // A second turn while it plays starts no second voice.
  rings.Update(kPrGRingFrame);
  ring->ProcessInput(feInput_Left, 0);
  // Runs frame by frame until the voice stops, for 400 frames at most. The list is tested for
  // being empty before its last entry is read.
  for (int i = 0; i < 400 && !voices.empty() && voices.back() != "stop 1"; ++i) {
    rings.Update(kPrGRingFrame);
    ring->ProcessInput(feInput_None, 0);
    if (voices.size() == 1) {
      // While the voice plays, at least 0.2 of a half turn must remain. The 0.02 allows for the
      // distance covered between two checks.
      EXPECT_GE(rings.m_Rings[kPrGRingTitle].GetRotationToGo(), 0.2f - 0.02f);
    }
  }
  EXPECT_EQ(voices, (std::vector<std::string>{"start 1", "stop 1"}));
  EXPECT_LT(rings.m_Rings[kPrGRingTitle].GetRotationToGo(), 0.2f);
  // The stopped voice must be forgotten as well, or the next turn would find a voice number and
  // start no loop.
  EXPECT_EQ(ring->GetRingControls().GetRotationVoice(), 0u);
  // Select stops a voice still playing.
  SettleRings();
  ring->ProcessInput(feInput_Right, 0);
  ring->ProcessInput(feInput_None, 0);
  // The turn has only just begun, so the stop that follows comes from Select and not from nearing
  // the face.
  ring->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(voices, (std::vector<std::string>{"start 1", "stop 1", "start 2", "stop 2"}));
}

// ---------------------------------------------------------------------------------------------------------
// Character ring.

TEST_F(PrGRingScreens, LeftAndRightTurnTheTurntableAroundBothEndsWithTheHelpLineByHero) {
  // The three heroes form a loop: Left goes one down and Right one up, so 0 and 2 are neighbours.
  // Hero 1 alone can be chosen, which is why his row has the plain help key and the others the
  // disabled one.
  const struct {
    unsigned short from;
    feInput input;
    unsigned short to;
    const char* help;
    const char* camera;
  } cases[] = {
      {0, feInput_Left, 2, "KEY_HELPTEXT_HELIANTSELECT_DISABLED", "UICharacterSelectCamMedrix"},
      {2, feInput_Right, 0, "KEY_HELPTEXT_HELIANTSELECT_DISABLED", "UICharacterSelectCamValcor"},
      {0, feInput_Right, 1, "KEY_HELPTEXT_HELIANTSELECT", "UICharacterSelectCamBrisko"},
      {1, feInput_Left, 0, "KEY_HELPTEXT_HELIANTSELECT_DISABLED", "UICharacterSelectCamValcor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.input));
    ShowHeroes(c.from);
    EXPECT_EQ(heroes->GetCurrent(), c.from);
    // The entry line is the same for all heroes. The disabled variant first appears after a turn.
    EXPECT_EQ(heroHelp->GetPendingLine1(), "KEY_HELPTEXT_HELIANTSELECT") << "on entry, whichever hero";
    heroes->ProcessInput(c.input, 0);
    EXPECT_EQ(characters.m_Character, c.to);
    EXPECT_TRUE(characters.m_HubState.m_Turning);
    EXPECT_EQ(heroes->GetCurrent(), c.to);
    EXPECT_EQ(heroes->GetPrevious(), c.from);
    EXPECT_EQ(heroHelp->GetPendingLine1(), c.help);
    EXPECT_EQ(heroHelp->GetPendingLine2(), "KEY_HELPTEXT_HELIANTSELECT2");
    EXPECT_EQ(Camera(), c.camera);
    EXPECT_EQ(heroes->GetShownName(), gmScreenPrGRingCharacterSelect::c_theCharacterNameKeys[c.from])
        << "the old name while the ring drops in";
    // Uses up the turn delay, so that the next row's turn is not refused.
    heroes->Update(1.0f);
  }
}

// A turn starts a delay of 0.8 s that runs down in Update. After 0.5 s there is 0.3 left, after
// another 0.29 there is 0.01, and the next 0.02 ends it at exactly 0 and not below. The Left after
// that goes from hero 0 around the end to 2.
TEST_F(PrGRingScreens, TwoTurnsWithinTheDelayTurnOnce) {
  ShowHeroes(1);
  heroes->ProcessInput(feInput_Left, 0);
  EXPECT_EQ(heroes->GetCurrent(), 0);
  heroes->Update(0.5f);
  heroes->ProcessInput(feInput_Left, 0);
  // The opposite direction is held back too: the delay covers any turn and not just a repeat of
  // the last one.
  heroes->ProcessInput(feInput_Right, 0);
  EXPECT_EQ(heroes->GetCurrent(), 0) << "0.3 s of the delay left";
  EXPECT_EQ(characters.m_Character, 0);
  heroes->Update(0.29f);
  heroes->ProcessInput(feInput_Left, 0);
  EXPECT_EQ(heroes->GetCurrent(), 0);
  heroes->Update(0.02f);
  EXPECT_EQ(heroes->GetTurnDelay(), 0.0f);
  heroes->ProcessInput(feInput_Left, 0);
  EXPECT_EQ(heroes->GetCurrent(), 2);
}

// The stored hero is 1 from loading the screen, and it must stay so even though another one faces
// the camera. Neither a screen change nor a reload may be asked for.
TEST_F(PrGRingScreens, SelectRefusesEveryHeroButBrisko) {
  for (unsigned short hero : {0, 2}) {
    SCOPED_TRACE(hero);
    ShowHeroes(hero);
    heroes->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Dead"});
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(heroes->GetTransitionState(), feTransition_Active);
    EXPECT_EQ(Hero().GetHeliant(), 1);
    EXPECT_FALSE(gmUIPreGame::s_ReloadLevel);
  }
}

// The three passes differ only in the hero stored beforehand. With 1 stored the choice changes
// nothing and no reload is asked for, while 0 and 2 need one.
TEST_F(PrGRingScreens, ChoosingBriskoReturnsToTheRingAndAsksForAReloadOnlyWhenTheHeroChanges) {
  for (unsigned short before : {1, 0, 2}) {
    SCOPED_TRACE(before);
    gmUIPreGame::s_ReloadLevel = false;
    // Stored after loading, because loading itself sets hero 1.
    Hero().SetHeliant(before);
    ShowHeroes(1);
    heroes->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(gmUIPreGame::s_ReloadLevel, before != 1);
    EXPECT_EQ(Hero().GetHeliant(), 1);
    EXPECT_EQ(Pending(), "MainMenuRing");
    EXPECT_EQ(sounds.Heard(), (std::vector<std::string>{"UI_Select"}));
    EXPECT_EQ(tsUISoundsHeard::Sting(), "BK_Quip_Selected");
    // The music manager is shared between passes, so the sting is stopped here and the next pass
    // has to start its own.
    gmMusicManager::Instance()->StopSting(true);
    EXPECT_EQ(characters.m_BarState, 0) << "the bars hidden and left so";
    EXPECT_EQ(Camera(), "UIMainMenuBK");
    // No acknowledge here: the move-out still lasts its one frame.
    EXPECT_GT(heroes->GetMoveOutSpeed(), 0.0f);
    // Without an acknowledge the move-out lasts 0.033 s. One frame of 1/30 s, about 0.0333, is
    // just long enough to finish it.
    heroes->Update(kPrGRingFrame);
    EXPECT_EQ(heroes->GetTransitionState(), feTransition_Inactive);
    // Lets the system carry out the pending change, so the next pass starts without one.
    system.Update(kPrGRingFrame);
  }
}

TEST_F(PrGRingScreens, EveryAcknowledgeLengthLeavesAMoveOutOfAtLeastOneFrame) {
  // The move-out is the length less 0.317 s, but not under 0.033 s: 1.35 gives 1.033 and 0.6 gives
  // 0.283. A length of 0.35 lands on the limit, and all shorter ones are held there.
  const struct {
    float length;
    float seconds;
  } cases[] = {
      {1.35f, 1.033f}, {0.6f, 0.283f}, {0.35f, 0.033f}, {0.317f, 0.033f},  // the plain formula divides by zero here
      {0.2f, 0.033f},  // and gives a negative rate (a screen that never leaves) below it
      {0.0f, 0.033f},
  };
  for (const auto& c : cases) {
    const float rate = gmScreenPrGRingCharacterSelect::AcknowledgeMoveOutRate(c.length);
    // Checked first because the next line divides by it.
    ASSERT_GT(rate, 0.0f) << c.length;
    EXPECT_NEAR(1.0f / rate, c.seconds, 1e-5f) << c.length;
  }
}

// The hero to return to is the one who faced the camera on entry, 1, and not the one looked at
// last.
TEST_F(PrGRingScreens, CancelTurnsBackToTheHeroOfEntryWithAQuarterSecondMoveOut) {
  ShowHeroes(1);
  heroes->ProcessInput(feInput_Right, 0);
  ASSERT_EQ(heroes->GetCurrent(), 2);
  // Lets the turntable finish without updating the screen, so the turn delay is still running.
  // Cancel turns back all the same, because the delay holds only Left and Right.
  SettleHub();
  sounds.Clear();
  heroes->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(heroes->GetCurrent(), 1);
  EXPECT_EQ(heroes->GetPrevious(), 2);
  EXPECT_EQ(characters.m_Character, 1);
  EXPECT_EQ(Pending(), "MainMenuRing");
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Cancel"});
  // The 4.0 per second of a quarter-second move-out, and not a rate taken from an acknowledge.
  EXPECT_FLOAT_EQ(heroes->GetMoveOutSpeed(), 4.0f);
  EXPECT_EQ(Hero().GetHeliant(), 1) << "nothing chosen";
  EXPECT_FALSE(gmUIPreGame::s_ReloadLevel);
}

// The panel is opened directly, without the pad. Hero 0 is shown because Select on him would
// normally play UI_Dead, so silence proves that the input never reached the screen.
TEST_F(PrGRingScreens, AnOpenPanelLetsOnlyCancelThroughAndCancelOnlyClosesIt) {
  ShowHeroes(0);
  panel->SetState(true);
  PanelSlide(0.5f);
  ASSERT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Shown);
  for (feInput input : {feInput_Left, feInput_Right, feInput_Select}) {
    heroes->ProcessInput(input, 0);
    // A full second after each input rules out the turn delay as the reason why nothing turned.
    heroes->Update(1.0f);
  }
  EXPECT_EQ(heroes->GetCurrent(), 0);
  EXPECT_EQ(characters.m_Character, 0);
  EXPECT_TRUE(sounds.Heard().empty()) << "not even UI_Dead";
  heroes->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  // The panel had its own help line, so closing it must bring back the line that suits the hero
  // shown.
  EXPECT_EQ(heroHelp->GetPendingLine1(), "KEY_HELPTEXT_HELIANTSELECT_DISABLED");
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Cancel"});
  EXPECT_EQ(Pending(), "") << "the screen stays";
  EXPECT_EQ(heroes->GetTransitionState(), feTransition_Active);
}

// The stored hero and the turntable are set to two different wrong values, 2 and 0, so both have
// to be corrected by loading. The fixture has already loaded the screen, so it is unloaded first.
TEST_F(PrGRingScreens, LoadingMakesBriskoThePlayersHeroAndTurnsHimToTheCameraAtOnce) {
  heroes->UnloadResources();
  Hero().SetHeliant(2);
  characters.SetCharacterFacingCameraInstant(0);
  heroes->LoadResources();
  EXPECT_EQ(Hero().GetHeliant(), 1);
  EXPECT_EQ(heroes->GetCurrent(), 1);
  EXPECT_EQ(heroes->GetOnEntry(), 1);
  EXPECT_EQ(characters.m_Character, 1);
  // Loading must place the hero without a turn, or the player would see the turntable move on the
  // first visit.
  EXPECT_FALSE(characters.m_HubState.m_Turning);
}

// ---------------------------------------------------------------------------------------------------------
// Over a scripted pad in the front end's command mode.

class PrGRingScreensPad : public PrGRingScreens {
 protected:
  // The pad starts after the screens are loaded, and one idle frame gives it a neutral state to
  // compare the first press with. TearDown stops it before the screens go.
  void SetUp() override {
    PrGRingScreens::SetUp();
    pad.Start();
    pad.input.SetCommandMode(gmInputCmdMode_FrontEnd);
    pad.Frame();
  }
  void TearDown() override {
    pad.Stop();
    PrGRingScreens::TearDown();
  }
  // One frame with the buttons held and the left stick at x (128 the centre).
  void Frame(std::uint16_t buttons, std::uint8_t stickX = 128) {
    // Advances the pad alone. Unlike a full front-end frame it updates no screen, so each test
    // calls Update and ProcessInput where it needs them.
    platform::pad::State& state = pad.pads.pads[0];
    state.buttons = buttons;
    state.PressuresFromButtons();
    state.axes[2] = stickX;
    state.axes[3] = 128;
    pad.Frame();
  }
  testsupport::GameCommandPad pad;
};

// Compares the two sources of a step. Both move the ring each time, but a held stick is one
// gesture and gives one click, while each button tap is a press of its own.
TEST_F(PrGRingScreensPad, TheStickClicksOnceADeflectionWhileTheButtonClicksEveryStep) {
  ShowRingOn(2);
  // The stick held right: the UI system repeats Right, one click.
  for (int i = 0; i < 3; ++i) {
    Frame(0, 255);
    ring->ProcessInput(feInput_Right, 0);
    SettleRings();
  }
  // Three steps right from face 2 pass 1 and 0 and wrap to 4.
  EXPECT_EQ(ring->GetCurrentFace(), 4);
  EXPECT_EQ(Count("UI_Scroll"), 1);
  // The centred stick ends the deflection before the button part begins.
  Frame(0, 128);
  ring->ProcessInput(feInput_None, 0);
  // The left button tapped three times: a click on each step.
  for (int i = 0; i < 3; ++i) {
    Frame(platform::pad::kLeft);
    ring->ProcessInput(feInput_Left, 0);
    // The release between taps makes the next Left a new press and not a held button.
    Frame(0);
    ring->ProcessInput(feInput_None, 0);
  }
  EXPECT_EQ(ring->GetCurrentFace(), 2);
  // One click from the stick and three from the button. The faces went 4, 0, 1, 2.
  EXPECT_EQ(Count("UI_Scroll"), 4);
}

// The command is read from the pad and not passed as a front-end input, so each press goes through
// a pad frame, then Update, then ProcessInput.
TEST_F(PrGRingScreensPad, TheInfoCommandFillsThePanelForTheHeroAndShowsItOncePerPress) {
  ShowHeroes(2);
  Frame(platform::pad::kCircle);
  heroes->Update(kPrGRingFrame);
  heroes->ProcessInput(feInput_None, 0);
  // A second call within the same press. If the press were used twice, the panel would be told to
  // close again and a second sound would be heard.
  heroes->ProcessInput(feInput_None, 0);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Select"});
  EXPECT_EQ(heroHelp->GetPendingLine1(), "KEY_HELPTEXT_EXTRAINFO");
  EXPECT_NE(panel->GetLine(0), "");
  // Gives the panel time to slide fully in, so the second press meets an open panel.
  PanelSlide(0.5f);
  Frame(0);
  heroes->Update(kPrGRingFrame);
  Frame(platform::pad::kCircle);
  heroes->Update(kPrGRingFrame);
  heroes->ProcessInput(feInput_None, 0);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(heroHelp->GetPendingLine1(), "KEY_HELPTEXT_HELIANTSELECT_DISABLED");
}

// ---------------------------------------------------------------------------------------------------------
// The items the screens cannot run without.

using PrGRingScreensDeathTest = PrGRingScreens;

// Each EXPECT_EXIT runs the load in a child process, so here the bare screens stay unloaded and
// can be tried again after another item is added.
TEST_F(PrGRingScreensDeathTest, ARingScreenWhoseDataLacksItsItemsIsFatalAtLoadNamingScreenAndItem) {
  auto* bareRing = new gmScreenPrGRing;
  system.AddScreen("BareRing", bareRing);
  EXPECT_EXIT(bareRing->LoadResources(), ::testing::ExitedWithCode(1), "screen \"BareRing\" has no help text item");
  auto* bareHeroes = new gmScreenPrGRingCharacterSelect;
  system.AddScreen("BareHeroes", bareHeroes);
  // The help line is supplied so that the missing panel is what stops the load.
  AddHelp(bareHeroes);
  EXPECT_EXIT(bareHeroes->LoadResources(), ::testing::ExitedWithCode(1),
              "screen \"BareHeroes\" has no GMItemExtraInfoHeliant item \"ExtraInfo\"");
  // A panel of another kind does not do.
  bareHeroes->AddItem("ExtraInfo", new gmItemExtraInfo);
  EXPECT_EXIT(bareHeroes->LoadResources(), ::testing::ExitedWithCode(1),
              "screen \"BareHeroes\" has no GMItemExtraInfoHeliant item \"ExtraInfo\"");
}

// ---------------------------------------------------------------------------------------------------------
// The sample disc's front end as it reads its screens.

class PrGRingScreensData : public ::testing::Test {
 protected:
  // Copies the sample's data and string files into a temporary root under the paths the front end
  // asks for. The dictionary manager is up before the test loads the dictionary.
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    for (const char* name : {"00Common.tmd", "PreGame/00PreGame.tmd", "PreGame/00Main.tdb", "PreGame/01Options.tdb"}) {
      root.Write(std::string("UserInterface/UIData/") + name,
                 ts::SampleDataFile(std::string("userinterface/UIData/") + name));
    }
    for (const char* language : {"English", "French"}) {
      const std::string name = std::string("Strings/") + language + ".txt";
      root.Write(name, ts::SampleDataFile(name));
    }
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }
  tsTempDataRoot root;
};

// Has two halves: the front end is started on the copied files and its screens are inspected, then
// the keys used by both screens are looked up in each language.
TEST_F(PrGRingScreensData, BothRingsAreReadWithTheirItemsAndTheRingsOptionAndExitFacesLeadToScreensThatExist) {
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("/UserInterface/UIData/PreGame/00PreGame.tmd");
  ASSERT_NE(dictionary, nullptr);
  const std::string files[] = {gmUIPreGame::c_uiDataFiles[0], gmUIPreGame::c_uiDataFiles[1], ""};
  gmUISystem::Startup(files, gmUISystemBase::DataType_Text, gmUIPreGame::GetNextScreen(), false);
  // The dictionary is needed while the screen data is read. The system keeps working after it is
  // released here.
  dbDictionaryManager::ReleaseDictionary(dictionary);
  feSystem* system = gmUISystem::GetInstance()->GetSystem();
  feScreen* ring = system->GetScreen("MainMenuRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_STREQ(ring->GetType(), gmScreenPrGRing::Type);
  EXPECT_EQ(gmUISystem::GetInstance()->GetActiveScreen(), ring) << "the front end opens on the ring";
  feScreen* heroes = system->GetScreen("CharacterSelectRing");
  ASSERT_NE(heroes, nullptr);
  EXPECT_STREQ(heroes->GetType(), gmScreenPrGRingCharacterSelect::Type);
  // The cast checks the kind of item and not just the name, matching what the character ring
  // demands when it loads.
  EXPECT_NE(dynamic_cast<gmItemExtraInfoHeliant*>(heroes->GetItem("ExtraInfo")), nullptr);
  for (feScreen* screen : {ring, heroes}) {
    SCOPED_TRACE(*screen->GetName());
    EXPECT_TRUE(static_cast<gmScreen*>(screen)->GetRenderToSurface()) << "texts on the room's screen texture";
    auto* help = dynamic_cast<gmItemHelpText*>(screen->GetItem("HelpText"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->GetRenderOverlay()) << "the help line over the picture";
    // A speed of zero would mean a screen that never finishes leaving.
    EXPECT_GT(screen->GetMoveOutSpeed(), 0.0f);
  }
  EXPECT_TRUE(heroes->GetItem("ExtraInfo")->GetRenderOverlay());
  // The faces that lead to screens of these files: characters, options, exit (and back to the ring).
  for (int face : {0, 1, 4}) EXPECT_NE(system->GetScreen(gmScreenPrGRing::c_RingScreens[face]), nullptr) << face;
  // Shut down before the fixture stops the dictionary manager. What follows uses the screens'
  // static key tables and needs no running front end.
  gmUISystem::Shutdown(false);

  std::vector<std::string> keys;
  for (int face = 0; face < gmScreenPrGRing::c_faceCount; ++face) {
    keys.push_back(gmScreenPrGRing::c_RingKeys[face]);
    keys.push_back(gmScreenPrGRing::c_RingHelpTextKeys[face]);
  }
  for (const char* key : gmScreenPrGRingCharacterSelect::c_theCharacterNameKeys) keys.push_back(key);
  for (const char* key : gmScreenPrGRingCharacterSelect::c_statKeys) keys.push_back(key);
  // These help keys are written out here because the screens have no public table for them.
  for (const char* key : {"KEY_HELPTEXT_HELIANTSELECT", "KEY_HELPTEXT_HELIANTSELECT_DISABLED",
                          "KEY_HELPTEXT_HELIANTSELECT2", "KEY_HELPTEXT_EXTRAINFO"}) {
    keys.push_back(key);
  }
  for (const char* language : {"English", "French"}) {
    SCOPED_TRACE(language);
    parlix::stringtable::StringTable table;
    // A table that cannot be read ends the test at once, since every lookup after it would fail
    // for the same reason.
    ASSERT_TRUE(table.SerialiseFromFilename((std::string("Strings/") + language + ".txt").c_str()));
    for (const std::string& key : keys) EXPECT_NE(table.Find(key.c_str()), nullptr) << key;
  }
}

// Looks the names up as text in the list, so no sound has to be played.
TEST(PrGRingScreensSounds, EverySoundTheFrontEndsScreensPlayIsInTheSampleDiscsSoundList) {
  // A sound the list lacks stops the program when it plays: choosing a hero plays its sting, the level ring
  // its two music loops, the HQ screen its voices.
  const std::string list = ts::SampleDataFile("soundlst.txt");
  // An empty list would make each name fail below. This gives one clear failure instead.
  ASSERT_FALSE(list.empty());
  for (const char* sound : {"UI_Scroll", "UI_Select", "UI_Cancel", "UI_Dead", "UI_Menu_Rotate", "UI_HUB_Rotate",
                            "VC_Quip_Selected", "BK_Quip_Selected", "MX_Quip_Selected", "UI_WarpGate_Idle",
                            "UI_WarpGate_Open", "LevelSelectMusic_L", "LevelSelectMusic_R", "VC_HQ_GizmiteQuest",
                            "VC_HQ_ToFerronis2"}) {
    // The tab and ~ in front and the line end behind make it a whole-name match, so a longer name
    // that merely begins with this one does not count.
    EXPECT_NE(list.find(std::string("\t~") + sound + "\n"), std::string::npos) << sound;
  }
}

}  // namespace
