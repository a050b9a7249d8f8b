// The way into a level: the level ring over a small front-end room (its episode list, selection, refusal
// panel, music loops, globe, markers and the preview movie on its screen model), the warp gate screen (its
// gate list, the folded name strip and what Select records) and the HQ message that leads to the ring.
#include "files/ST_StringTable.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/UT_GameConfig.h"
#include "game/movie/FMV_Stream.h"
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "game/ui/items/GM_ItemExtraInfoLevel.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenPrGHQComm.h"
#include "game/ui/screens/GM_ScreenPrGRingLevelSelect.h"
#include "game/ui/screens/GM_ScreenPrGWarpGate.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "game/ui/movies/GM_UIFMVScreenBehaviour.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_TextFormat.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_MovieFixture.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_UISoundsHeard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using ts::kFrontEndFrame;

// A level ring whose music loops are numbered from 1 and noted instead of played.
class NotingLevelRing : public gmScreenPrGRingLevelSelect {
 public:
  // Borrowed from the fixture and used without a null check, so it has to be set before the screen
  // is first opened.
  std::vector<std::string>* notes = nullptr;
  // The last voice number given out, which is also the number of loops started so far. Tests read
  // it to prove that no loop was started twice.
  unsigned int next = 0;

 protected:
  // Counts up before returning, so the first voice is 1 and 0 stays free to mean no voice. The
  // first left loop is noted as "start 1 L pan -1".
  unsigned int StartLoop(gmSoundID loop, float pan) override {
    ++next;
    notes->push_back("start " + std::to_string(next) + " " + (loop == gmSoundID_LevelSelectMusic_L ? "L" : "R") +
                     " pan " + std::to_string(static_cast<int>(pan)));
    return next;
  }
  void StopLoop(unsigned int voice) override { notes->push_back("stop " + std::to_string(voice)); }
};

// A warp gate screen that notes what it draws, measures every text as `width` and numbers its idle loops.
class NotingWarpGate : public gmScreenPrGWarpGate {
 public:
  struct Draw {
    std::string text;
    float x;
    float y;
  };
  std::vector<Draw> draws;
  // Stands in for the real font's measurement. The default of 100 lies below the 452 limit, so a
  // name is drawn three times unless a test widens it.
  float width = 100.0f;
  std::vector<std::string>* notes = nullptr;
  // Starts at 100 so that the first idle loop is 101. The level ring writes to the same list with
  // numbers from 1, and the two must not be mixed up.
  unsigned int next = 100;

 protected:
  void DrawText(const std::string& text, float x, float y) override { draws.push_back({text, x, y}); }
  float MeasureText(const std::string&) override { return width; }
  unsigned int StartLoop(gmSoundID) override {
    notes->push_back("start idle " + std::to_string(++next));
    return next;
  }
  void StopLoop(unsigned int voice) override { notes->push_back("stop " + std::to_string(voice)); }
};

// The front-end room with its rings, the camera way points, the meta game over the sample disc, a string
// table and the screens the level screens lead to.
class LevelScreens : public ::testing::Test {
 protected:
  // The order matters: the dictionary manager comes first, then the sample files are written, and
  // then the meta game starts over them. Records and progress can be changed after that.
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
    parlix::stringtable::SetDefaultStringTable(table);
    rings.StartUp();
    for (int i = 0; i < UICameraWayPointCount; ++i) {
      // The way points take the handler's own names and hang below the handler node in index
      // order. CameraTarget later reports these names.
      auto* wayPoint = new gmUICameraWayPoint;
      wayPoint->SetName(gmUICameraHandler::c_wayPointNames[i]);
      wayPoint->SetParent(&cameras, gxSceneNode::kLastChild);
    }
    // Ferronis opens with three companion robots; every listed episode has a name. The records outlive the
    // meta game: they go back as they were at the end.
    for (int episode = 0; episode < 9; ++episode) savedRecords.push_back(Record(episode));
    for (int episode = 0; episode < 8; ++episode) {
      Record(episode).m_name = "EP" + std::to_string(episode);
      Record(episode).m_gizmiteCount = 5;
    }
    // Three is the number the refusal tests build on: two found keeps Ferronis shut, exactly three
    // opens it.
    Record(7).m_gizmiteUnlockCount = 3;
    progress()->ClearData();
    gmUIPreGame::s_ReloadLevel = false;
  }
  // Undoes SetUp roughly backwards. The string table goes back to the default before the member
  // table is destroyed, and the static flag and gate memory are cleared because they outlive the
  // fixture.
  void TearDown() override {
    // The ring and its items give their fonts back before the screens go.
    if (ring != nullptr) ring->UnloadResources();
    system.DeleteAllScreens();
    rings.Shutdown();
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
    gmUIPreGame::s_ReloadLevel = false;
    for (int& gate : gmUITempData::m_LastWarpGate) gate = 0;
    // Has to run before gmMetaGame::Shutdown, since Record reaches the records through the running
    // meta game.
    for (int episode = 0; episode < static_cast<int>(savedRecords.size()); ++episode) {
      Record(episode) = savedRecords[static_cast<std::size_t>(episode)];
    }
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
  }

  // The meta game hands its records out as const. The cast lets a test change them in place, so
  // the screens read the changed values and TearDown has to restore them.
  static gmMetaGameEpisodeStaticData& Record(int episode) {
    return *const_cast<gmMetaGameEpisodeStaticData*>(gmMetaGame::GetStaticData()->GetEpisodeStaticData(episode));
  }
  static gmMetaGameProgressData* progress() { return gmMetaGame::GetProgressData(); }
  // Makes exactly the given episodes available among 1 to 7. Episode 0 is not touched, so it stays
  // in the list: Available({1, 2}) gives a ring of three entries.
  static void Available(std::initializer_list<int> episodes) {
    for (int episode = 1; episode < 8; ++episode) {
      gmMetaGameProgressData_SetEpisodeAvailableForTesting(*progress(), episode, false);
    }
    for (int episode : episodes) gmMetaGameProgressData_SetEpisodeAvailableForTesting(*progress(), episode, true);
  }
  // Spreads the finds over episodes 0 to 2, each with its own bit. A count of 3 marks bit 0 in
  // episode 0, bit 1 in episode 1 and bit 2 in episode 2.
  static void FindGizmites(int count) {
    for (int i = 0; i < count; ++i) progress()->IncrementNumberOfGizmitesFound(i % 3, 1ull << i);
  }
  // A sound heard, or a loop voice the screens' stand-ins noted.
  int Count(const std::string& what) {
    return sounds.Count(what) + static_cast<int>(std::count(loops.begin(), loops.end(), what));
  }
  // Empties the logs but leaves the voice counters alone, so loops started later go on from the
  // last number.
  void Clear() {
    sounds.Clear();
    loops.clear();
  }
  // Gives an empty string when the camera has no target, so a comparison fails cleanly instead of
  // reading through a null pointer.
  std::string CameraTarget() const {
    const gmUICameraWayPoint* target = handler.GetCurrentCamera()->GetTargetNode();
    return target != nullptr ? target->GetName() : "";
  }

  // The level ring with its help line and level panel, loaded, and the screens around it.
  NotingLevelRing* MakeLevelRing() {
    ring = new NotingLevelRing;
    ring->notes = &loops;
    system.AddScreen("LevelSelectRing", ring);
    help = new gmItemHelpText;
    help->Initialise(ring, ring->AddItem("HelpText", help));
    panel = new gmItemExtraInfoLevel;
    panel->Initialise(ring, ring->AddItem("ExtraInfo", panel));
    system.AddScreen("MainMenuRing", new gmScreen);
    gate = new NotingWarpGate;
    gate->notes = &loops;
    system.AddScreen("WarpGate", gate);
    ring->LoadResources();
    return ring;
  }
  // The ring opened (moved in and active at once) with what it played cleared.
  void OpenRing() {
    system.GoToScreen("LevelSelectRing", false);
    ASSERT_EQ(ring->GetTransitionState(), feTransition_Active);
    Clear();
  }
  // Feeds time to the panel alone, in steps of 0.05 seconds, so the ring, its movie and its pulse
  // stand still meanwhile. Half a second is about ten steps.
  void Slide(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) panel->Update(0.05f);
  }

  // Members are destroyed from the last to the first, so the order here is a dependency order: the
  // room goes before the device it was built on, and the camera handler before its room node.
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  ts::FrontEndRoom room{device};
  gmUIRingEffects rings;
  gxSceneNode cameraRoom;
  gmUICameraHandler handler{nullptr, &cameraRoom};
  gxSceneNode& cameras = handler;
  tsTempDataRoot root;
  parlix::stringtable::StringTable table;
  tsUISoundsHeard sounds;
  std::vector<std::string> loops;
  std::vector<gmMetaGameEpisodeStaticData> savedRecords;
  feSystem system{nullptr, nullptr};
  // Plain pointers to objects handed over to the front-end system or the ring. They dangle once
  // DeleteAllScreens has run, which is why TearDown uses the ring before that.
  NotingLevelRing* ring = nullptr;
  gmItemHelpText* help = nullptr;
  gmItemExtraInfoLevel* panel = nullptr;
  NotingWarpGate* gate = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// The level ring's list and selection.

TEST_F(LevelScreens, TheRingOpensOnTheEpisodeOfTheLastGateUsedAndWrapsBothWays) {
  MakeLevelRing();
  Available({1, 2});
  progress()->SetLastWarpGateUsed(1, 0, false);
  OpenRing();
  // Episodes 0, 1 and 2: the two made available and episode 0, which is open from the start.
  ASSERT_EQ(ring->GetCount(), 3);
  EXPECT_EQ(ring->GetSelectedEpisode(), 1);
  EXPECT_EQ(ring->GetNameKey(1), "KEY_EP_EP1");
  // Right twice wraps past the end to episode 0; Left then wraps back to 2.
  const struct {
    feInput input;
    int episode;
  } steps[] = {{feInput_Right, 2}, {feInput_Right, 0}, {feInput_Left, 2}, {feInput_Left, 1}};
  for (const auto& step : steps) {
    const int before = ring->GetSelected();
    ring->ProcessInput(step.input, 0);
    EXPECT_EQ(ring->GetSelectedEpisode(), step.episode);
    EXPECT_EQ(ring->GetPrevious(), before);
  }
  EXPECT_EQ(Count("UI_Scroll"), 4) << "a button step clicks once";
  EXPECT_EQ(Count("UI_Dead"), 0);
}

TEST_F(LevelScreens, TheSelectionStartsOnTheFirstEntryWhenTheLastGatesEpisodeIsNotListed) {
  // With 3 and 5 available the list is 0, 3, 5, so a last episode of 4 has no entry and the first
  // one is taken. A last episode of 5 is found and selected.
  const struct {
    std::initializer_list<int> available;
    int lastEpisode;
    int count;
    int episode;
  } cases[] = {
      {{3, 5}, 4, 3, 0},  // episode 4 not available
      {{3, 5}, 5, 3, 5},
      {{7}, 7, 2, 7},  // the home world as the last gate's
      {{}, 8, 1, 0},   // episode 8 is never listed
  };
  MakeLevelRing();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastEpisode);
    Available(c.available);
    progress()->SetLastWarpGateUsed(c.lastEpisode, 0, false);
    // Leaves the ring first, so that going to it again is a real opening that rebuilds the list
    // and picks the selection anew.
    system.GoToScreen("MainMenuRing", false);
    OpenRing();
    EXPECT_EQ(ring->GetCount(), c.count);
    EXPECT_EQ(ring->GetSelectedEpisode(), c.episode);
  }
}

TEST_F(LevelScreens, WithASingleEpisodeLeftAndRightPlayTheDeadSound) {
  MakeLevelRing();
  // Nothing was made available after ClearData, so episode 0 is the single entry and there is
  // nothing to step to.
  OpenRing();
  ring->ProcessInput(feInput_Left, 0);
  ring->ProcessInput(feInput_Right, 0);
  EXPECT_EQ(ring->GetSelectedEpisode(), 0);
  EXPECT_EQ(Count("UI_Dead"), 2);
  EXPECT_EQ(Count("UI_Scroll"), 0);
}

TEST_F(LevelScreens, AnEmptyEpisodeListIsFatalNamingTheScreen) {
  MakeLevelRing();
  // Episode 0 has to be locked by name here, since Available leaves it alone and it would keep the
  // list from being empty.
  progress()->LockEpisode(0);
  // The exit happens in a child process, so this test's own screens survive and TearDown can run
  // as usual. The pattern is matched against what the child writes to stderr.
  EXPECT_EXIT(system.GoToScreen("LevelSelectRing", false), ::testing::ExitedWithCode(1),
              "screen \"LevelSelectRing\" has no available episode");
}

// ---------------------------------------------------------------------------------------------------------
// Select and Cancel.

TEST_F(LevelScreens, FerronisShortOfCompanionsIsRefusedWithTheCountsAndCancelOnlyClosesThePanel) {
  table.Insert("KEY_FRX_POWER_STATUS", "Needs %d, found %d.");
  MakeLevelRing();
  Available({7});
  progress()->SetLastWarpGateUsed(7, 0, false);
  // Makes episode 0 current, so the check after the refusal can show that Select did not move it
  // to 7.
  gmMetaGame::GetEpisodeData()->SetEpisode(0);
  FindGizmites(2);
  OpenRing();
  ASSERT_EQ(ring->GetSelectedEpisode(), 7);
  ring->ProcessInput(feInput_Select, 0);
  // A refusal is heard as the cancel sound alone. Comparing the whole list also proves that
  // neither the select nor the gate sound was played.
  EXPECT_EQ(sounds.Heard(), (std::vector<std::string>{"UI_Cancel"}));
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  EXPECT_EQ(panel->GetDescription(), "Needs 3, found 2.");
  EXPECT_EQ(panel->GetPageIcon(), gmItemExtraInfo::Icon_Level);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_HELPTEXT_EXTRAINFO");
  EXPECT_EQ(system.GetActiveScreen(), ring) << "refused: the ring stays";
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetEpisode(), 0);
  EXPECT_FALSE(gmUIPreGame::s_ReloadLevel);
  // Gives the panel time to slide in before the inputs are tried on it.
  Slide(0.5f);
  // The panel holds every input but Cancel, which only closes it.
  Clear();
  for (feInput input : {feInput_Left, feInput_Right, feInput_Select}) ring->ProcessInput(input, 0);
  EXPECT_TRUE(sounds.Heard().empty());
  EXPECT_EQ(ring->GetSelectedEpisode(), 7);
  // With the panel out this Cancel is used up by closing it: the help line changes back, but the
  // ring stays active and is not marked as leaving.
  ring->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_HELPTEXT_MISSIONSELECT");
  EXPECT_EQ(system.GetActiveScreen(), ring);
  EXPECT_FALSE(ring->IsLeavingBackwards());
}

TEST_F(LevelScreens, ATranslationWhoseConversionsDoNotMatchTheCountsIsShownAsItStands) {
  // The two counts are integers, and the first conversion asks for a string. Formatting would
  // treat a number as a text address, so the text has to come through untouched.
  table.Insert("KEY_FRX_POWER_STATUS", "Needs %s of %d.");
  MakeLevelRing();
  Available({7});
  progress()->SetLastWarpGateUsed(7, 0, false);
  OpenRing();
  ring->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(panel->GetDescription(), "Needs %s of %d.");
}

TEST_F(LevelScreens, EnoughCompanionsOpenFerronisAndTheReloadFlagFollowsTheCurrentEpisode) {
  // Select compares the chosen episode with the current one. From 0 to 2 the flag is raised and 2
  // becomes current; from 0 to 0 nothing changes. With 8 current, choosing 2 changes neither the
  // flag nor the episode.
  const struct {
    int current;
    int lastEpisode;
    bool reload;
    int currentAfter;
  } cases[] = {
      {0, 0, false, 0},                   // the same episode
      {0, 2, true, 2},  {2, 7, true, 7},  // Ferronis with exactly enough found
      {8, 2, false, 8},                   // episode 8 stays current
      {-1, 0, true, 0},
  };
  MakeLevelRing();
  Available({2, 7});
  FindGizmites(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastEpisode);
    // Cleared for every case, or a true left by the one before would hide a missing or wrong
    // answer.
    gmUIPreGame::s_ReloadLevel = false;
    gmMetaGame::GetEpisodeData()->SetEpisode(c.current);
    progress()->SetLastWarpGateUsed(c.lastEpisode, 0, false);
    system.GoToScreen("LevelSelectRing", false);
    Clear();
    ring->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(gmUIPreGame::s_ReloadLevel, c.reload);
    EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetEpisode(), c.currentAfter);
    EXPECT_EQ(system.GetActiveScreen(), gate);
    EXPECT_EQ(Count("UI_Select"), 1);
    EXPECT_EQ(Count("UI_WarpGate_Open"), 3);
  }
}

TEST_F(LevelScreens, CancelStopsBothMusicLoopsAndSelectKeepsThemIntoTheWarpGate) {
  MakeLevelRing();
  // Opened directly and not through OpenRing, which would clear the two start notes checked next.
  system.GoToScreen("LevelSelectRing", false);
  EXPECT_EQ(Count("start 1 L pan -1"), 1);
  EXPECT_EQ(Count("start 2 R pan 1"), 1);
  EXPECT_TRUE(tsUISoundsHeard::MusicClosed()) << "the streams are the movie's";
  // Select: on to the warp gate with both loops playing.
  Clear();
  ring->ProcessInput(feInput_Select, 0);
  ASSERT_EQ(system.GetActiveScreen(), gate);
  // The ring has gone inactive although its voices play on: the loops are tied to the way the ring
  // is left, not to its being shown.
  EXPECT_EQ(ring->GetTransitionState(), feTransition_Inactive);
  EXPECT_EQ(Count("stop 1") + Count("stop 2"), 0);
  EXPECT_TRUE(tsUISoundsHeard::MusicClosed());
  EXPECT_EQ(ring->GetMusicVoice(0), 1u);
  // Back from the warp gate: the loops still play, so none starts again.
  gate->ProcessInput(feInput_Cancel, 0);
  ASSERT_EQ(system.GetActiveScreen(), ring);
  // Still 2, the number of the second loop. A restart would have taken it to 4.
  EXPECT_EQ(ring->next, 2u);
  // Cancel: to the main ring, both loops stopped and the music given back.
  Clear();
  ring->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(system.GetActiveScreen(), system.GetScreen("MainMenuRing"));
  EXPECT_EQ(Count("UI_Cancel"), 1);
  EXPECT_EQ(Count("stop 1"), 1);
  EXPECT_EQ(Count("stop 2"), 1);
  EXPECT_FALSE(tsUISoundsHeard::MusicClosed()) << "the music given back";
  // A voice of 0 means that none is held. Without this reset the next opening would take the loops
  // for still playing and stay silent.
  EXPECT_EQ(ring->GetMusicVoice(0), 0u);
  EXPECT_EQ(ring->GetMusicVoice(1), 0u);
  // Opened again, the loops start afresh.
  system.GoToScreen("LevelSelectRing", false);
  EXPECT_EQ(ring->next, 4u);
}

// ---------------------------------------------------------------------------------------------------------
// Globe, markers and Ferronis.

float NodeScaleOf(const gxSceneNode* node) {
  const mlTransform* transform = node->GetLocalToParentTransform();
  return transform != nullptr ? transform->GetScale() : 1.0f;
}

bool LevelMarkerIsShown(const gxSceneNode* node) {
  return (node->GetFlags() & gmScreenPrGRingLevelSelect::c_markerVisible) != 0;
}

TEST_F(LevelScreens, OnlyTheListedEpisodesMarkersShowAndTheSelectedOnePulsesBetweenOneAndOneAndAQuarter) {
  MakeLevelRing();
  Available({3, 5});
  progress()->SetLastWarpGateUsed(3, 0, false);
  OpenRing();
  // A marker's number is its episode plus one: episodes 0, 3 and 5 light markers 1, 4 and 6, and
  // the other four must be off.
  for (int m = 1; m <= 7; ++m) {
    const std::string name = "A_Gizm_Scan_0" + std::to_string(m);
    EXPECT_EQ(LevelMarkerIsShown(room.Node(name)), m == 1 || m == 4 || m == 6) << name;
  }
  // Both start outside the allowed range of 1 to 1.25, so the first frame replaces them with a
  // measured scale.
  float low = 2.0f;
  float high = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    ring->Update(kFrontEndFrame);
    const float scale = NodeScaleOf(room.Node("A_Gizm_Scan_04"));
    low = std::min(low, scale);
    high = std::max(high, scale);
    // The phase is kept within one turn, two pi, and does not grow for as long as the screen is
    // open.
    EXPECT_LE(ring->GetPulsePhase(), 6.2831855f);
  }
  EXPECT_GE(low, 1.0f);
  EXPECT_LE(high, 1.25f);
  EXPECT_GT(high - low, 0.2f) << "a full pulse in under a second";
  EXPECT_EQ(NodeScaleOf(room.Node("A_Gizm_Scan_01")), 1.0f);
  // A step puts the marker left behind back to its own size.
  ring->ProcessInput(feInput_Right, 0);
  EXPECT_EQ(NodeScaleOf(room.Node("A_Gizm_Scan_04")), 1.0f);
}

TEST_F(LevelScreens, TheGlobeTurnsATenthOfTheWayEachFrameToTheSelectedPlace) {
  MakeLevelRing();
  Available({4});
  progress()->SetLastWarpGateUsed(4, 0, false);
  OpenRing();
  // The place of episode 4 as Euler angles in radians, built with the same conversion the
  // comparison with the ring's target depends on.
  const mlQuaternion target = mlQuaternionFromEulerAngles(mlEulerAngles(1.1f, 0.0f, 1.62f));
  EXPECT_NEAR(ring->GetGlobeTarget().w, target.w, 1e-6f);
  EXPECT_NEAR(ring->GetGlobeTarget().z, target.z, 1e-6f);
  gxSceneNode* globe = room.Node("A_Globe");
  ASSERT_EQ(ring->GetGlobeNode(), globe);
  // Copied before the update, because the update writes the new rotation into this same node.
  const mlQuaternion start = globe->GetLocalToParentTransform()->GetRotation();
  ring->Update(kFrontEndFrame);
  const mlQuaternion expected = mlQuaternionInterpolate(0.1f, start, target, 0);
  const mlQuaternion after = globe->GetLocalToParentTransform()->GetRotation();
  EXPECT_NEAR(after.w, expected.w, 1e-5f);
  EXPECT_NEAR(after.x, expected.x, 1e-5f);
  EXPECT_NEAR(after.z, expected.z, 1e-5f);
  // Each frame leaves nine tenths of the way, so after 200 frames next to nothing of it remains.
  // What difference is left comes from the arithmetic and not from too few frames.
  for (int frame = 0; frame < 200; ++frame) ring->Update(kFrontEndFrame);
  // The engine's fast sine and arc cosine bring it to within a few degrees.
  const mlQuaternion settled = globe->GetLocalToParentTransform()->GetRotation();
  // The absolute dot product is used because a quaternion and its negative are the same rotation.
  // A value of 0.999 allows about five degrees between the two.
  EXPECT_NEAR(std::fabs(settled.w * target.w + settled.x * target.x + settled.y * target.y + settled.z * target.z),
              1.0f, 1e-3f);
}

// Answers -1 for an unknown name, and the callers index m_Rings with the result directly. Pass
// only names that the effects' own table holds.
int LevelRingIndex(const char* name) {
  for (int i = 0; i < gmUIRingEffects::c_ringCount; ++i) {
    if (std::string(gmUIRingEffects::GetRingName(i)) == name) return i;
  }
  return -1;
}

TEST_F(LevelScreens, FerronisLightsItsModelsAndDarkensTheGlobeWithoutAPulse) {
  MakeLevelRing();
  Available({7});
  OpenRing();
  for (int frame = 0; frame < 10; ++frame) ring->Update(kFrontEndFrame);
  EXPECT_GT(NodeScaleOf(room.Node("A_Gizm_Scan_01")), 1.0f) << "episode 0's marker pulses";
  // Reads the colour a model is heading for, not the one it shows now, so the checks hold right
  // after the step without waiting for the change to finish.
  const auto target = [&](const char* name) { return rings.m_Rings[LevelRingIndex(name)].m_TargetColor; };
  EXPECT_EQ(target("A_FRX").r, 0.0f) << "episode 0 first";
  EXPECT_EQ(target("A_Globe").r, 1.0f);
  ring->ProcessInput(feInput_Right, 0);
  ASSERT_EQ(ring->GetSelectedEpisode(), 7);
  for (const char* name : {"A_FRX", "A_DVX"}) EXPECT_EQ(target(name).g, 1.0f) << name;
  for (const char* name : {"A_Globe", "A_Globe_02", "A_Gizm_Scan_01", "A_Gizm_Scan_07"}) {
    // The markers go dark along with the globe. The shifting flag shows that they fade there and
    // do not jump.
    EXPECT_EQ(target(name).g, 0.0f) << name;
    EXPECT_TRUE(rings.m_Rings[LevelRingIndex(name)].m_ColorShifting) << name;
  }
  for (int frame = 0; frame < 30; ++frame) ring->Update(kFrontEndFrame);
  EXPECT_EQ(NodeScaleOf(room.Node("A_Gizm_Scan_01")), 1.0f) << "the home world has no marker to pulse";
}

// ---------------------------------------------------------------------------------------------------------
// The preview movie.

class LevelMovie : public LevelScreens {
 protected:
  // Writes the same small movie under five episode names, then the configuration, then starts the
  // systems that read them. The files must exist before either start. Tests call it themselves
  // because the runFMV setting differs between them.
  void StartMovies(bool runFMV) {
    for (const char* name : {"N01AMA", "N02ANT", "N03DEEP", "N04AIR", "N05GREEN"}) {
      const std::vector<std::uint8_t>& movie = tsMovie::Movie(320, 224, 4, false);
      root.Write(std::string("FMV/LEVELS/") + name + ".M2V", std::string(movie.begin(), movie.end()));
    }
    ts::GameConfigChanges changes;
    changes.values["runFMV"] = runFMV ? "true" : "false";
    root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    fmvSystem::Startup(false);
  }
  // The front end goes first because it holds the stream, then the movie system, then the base
  // fixture with its screens. The configuration is checked first, since a test may end before
  // StartMovies has run.
  void TearDown() override {
    preGame.reset();
    fmvSystem::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    utLocalisation_ResetForTesting();
    LevelScreens::TearDown();
  }
  const gxMeshSurface* Screen() const { return room.Mesh("A_FMV_Screen"); }
  // Looks at the first mesh element only, and asks afresh each time so that a replaced surface is
  // not read through an old reference.
  const gxSurfaceProperties& ScreenSurface() const { return *Screen()->GetElement(0).GetSurfaceProperties(); }
  // The streams' rings are read by DMA: from low memory.
  tsMovie::LowHeap heap;
  // Declared after the heap, so it is destroyed before it. It is built with the fixture, and the
  // movie tests reach the stream and the texture through it.
  std::unique_ptr<gmUIPreGame> preGame = std::make_unique<gmUIPreGame>();
};

TEST_F(LevelMovie, ThePreviewPlaysSilentAndLoopedFromLevelsAndFadesInOverHalfASecond) {
  StartMovies(true);
  MakeLevelRing();
  Available({3});
  progress()->SetLastWarpGateUsed(3, 0, false);
  OpenRing();
  // Opening the ring does not start the movie; the first update does. From then on it counts as
  // pending until the texture is put on the model.
  ring->Update(kFrontEndFrame);
  ASSERT_NE(preGame->GetFMVStream(), nullptr);
  // The file number is the episode plus one: episode 3 plays N04.
  EXPECT_EQ(preGame->GetFMVFileName(), "FMV/LEVELS/N04AIR.M2V") << "the file without sound";
  EXPECT_TRUE(ring->IsMoviePending());
  // The four-picture movie goes round several times.
  for (int frame = 0; frame < 40; ++frame) fmvSystem::Update();
  EXPECT_TRUE(preGame->GetFMVStream()->IsPlaying()) << "looped";
  EXPECT_GT(static_cast<const fmvStreamPS2*>(preGame->GetFMVStream())->GetFramesDecoded(), 0);
  // The texture goes on at the next render, then the screen brightens by 2 a second.
  ring->ApplyFMVTexture();
  EXPECT_FALSE(ring->IsMoviePending());
  EXPECT_TRUE(ring->IsMovieShown());
  EXPECT_EQ(ScreenSurface().GetTexture(0), preGame->GetFMVTexture());
  // Each step is an eighth of a second, which adds 0.25 at a rate of 2 a second. The fade is full
  // after four steps, and the fifth shows that it stops at 1.
  const float steps[] = {0.125f, 0.125f, 0.125f, 0.125f, 0.125f};
  const float fades[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (int i = 0; i < 5; ++i) {
    ring->Update(steps[i]);
    EXPECT_NEAR(ring->GetMovieFade(), fades[i], 1e-5f) << i;
  }
  ring->ApplyFMVTexture();
  EXPECT_FALSE(ring->IsMoviePending()) << "one apply per started movie";
}

TEST_F(LevelMovie, AStepStopsTheMovieBlanksTheScreenAndTheNextEpisodesPreviewStartsOnceTheStreamHasGone) {
  StartMovies(true);
  MakeLevelRing();
  Available({1, 3});
  progress()->SetLastWarpGateUsed(3, 0, false);
  OpenRing();
  ring->Update(kFrontEndFrame);
  ring->ApplyFMVTexture();
  // Brings the fade to 0.5, so that the 0 after the step is a real reset and not the starting
  // value.
  ring->Update(0.25f);
  // The list is 0, 1, 3, so Left from 3 lands on 1.
  ring->ProcessInput(feInput_Left, 0);
  ASSERT_EQ(ring->GetSelectedEpisode(), 1);
  EXPECT_EQ(ring->GetMovieFade(), 0.0f);
  EXPECT_FALSE(ring->IsMovieShown());
  EXPECT_EQ(ScreenSurface().GetTexture(0), nullptr);
  const gxColor& diffuse = ScreenSurface().GetMaterial().diffuse;
  // Blanking goes through alpha: the colour keeps its red of 1 while alpha drops to 0.
  EXPECT_EQ(diffuse.a, 0.0f);
  EXPECT_EQ(diffuse.r, 1.0f);
  EXPECT_TRUE(preGame->IsFMVFinished());
  // The stopped stream lingers until the front end's next update: no second stream meanwhile.
  ring->Update(kFrontEndFrame);
  EXPECT_EQ(preGame->GetFMVFileName(), "FMV/LEVELS/N04AIR.M2V");
  // This update lets go of the stopped stream. Only when the pointer is null does the ring's next
  // update start the preview of episode 1, N02.
  preGame->Update();
  ASSERT_EQ(preGame->GetFMVStream(), nullptr);
  ring->Update(kFrontEndFrame);
  EXPECT_EQ(preGame->GetFMVFileName(), "FMV/LEVELS/N02ANT.M2V");
  EXPECT_TRUE(ring->IsMoviePending());
}

TEST_F(LevelMovie, WithMoviesOffTheScreenStaysBlackAndTheMovieStaysPending) {
  // Without movies no stream is made, so there is no texture to apply. Pending therefore stays set
  // through all ten frames, and the calls must do no harm.
  StartMovies(false);
  MakeLevelRing();
  OpenRing();
  for (int frame = 0; frame < 10; ++frame) {
    ring->Update(kFrontEndFrame);
    ring->ApplyFMVTexture();
  }
  EXPECT_EQ(preGame->GetFMVStream(), nullptr);
  EXPECT_TRUE(ring->IsMoviePending());
  EXPECT_FALSE(ring->IsMovieShown());
  EXPECT_EQ(ring->GetMovieFade(), 0.0f);
  EXPECT_EQ(ScreenSurface().GetTexture(0), nullptr);
}

TEST_F(LevelMovie, TheMovieSharesScaleTheTextureAndEachApplyGivesEveryNodeItsOwnBehaviour) {
  StartMovies(true);
  // The screen model with two parts below it.
  gxSceneNode* screen = room.Node("A_FMV_Screen");
  // Two children under the model, so that giving out behaviours has to cover the parts as well as
  // the top node.
  for (const char* part : {"A_FMV_Screen_Frame", "A_FMV_Screen_Glass"}) {
    gxSceneNode* child = new gxSceneNode;
    child->SetName(part);
    child->SetParent(screen, gxSceneNode::kLastChild);
  }
  MakeLevelRing();
  Available({1, 3});
  OpenRing();
  std::set<const gxSceneNodeRenderBehaviour*> first;
  for (int apply = 0; apply < 2; ++apply) {
    SCOPED_TRACE(apply);
    ring->Update(kFrontEndFrame);
    // The stream's first picture: once its ring has filled.
    for (int i = 0; i < 100 && preGame->GetFMVTexture() == nullptr; ++i) fmvSystem::Update();
    ring->ApplyFMVTexture();
    std::set<const gxSceneNodeRenderBehaviour*> behaviours;
    // Walks the model itself, then its first child, then that child's siblings. Nothing deeper is
    // visited, which is enough for the three nodes here.
    for (gxSceneNode* node = screen; node != nullptr;
         node = node == screen ? screen->GetFirstChild() : screen->GetNextChild(node)) {
      const auto* behaviour = dynamic_cast<const gmUIFMVScreenBehaviour*>(node->GetRenderBehaviour());
      ASSERT_NE(behaviour, nullptr) << node->GetName();
      // A behaviour is bound to one node. Sharing one among the three would give the wrong owner
      // here and fewer than three addresses in the set.
      EXPECT_EQ(behaviour->GetOwner(), node);
      // The shares are 320 / 512 = 0.625 and 224 / 256 = 0.875: the picture's size against the
      // next power of two.
      EXPECT_EQ(behaviour->GetUShare(), 0.625f);
      EXPECT_EQ(behaviour->GetVShare(), 0.875f);
      behaviours.insert(behaviour);
    }
    EXPECT_EQ(behaviours.size(), 3u) << "one behaviour a node";
    if (apply == 0) first = behaviours;
    // Off to the next episode: stop, delete the stream, start the next.
    ring->ProcessInput(feInput_Right, 0);
    preGame->Update();
  }
  // Each node's first behaviour went with the second apply (an address may be reused, so count only).
  EXPECT_EQ(first.size(), 3u);
  // Drawing the screen: the texture transform takes the shares and depth writes stop only around it.
  auto* behaviour = static_cast<gmUIFMVScreenBehaviour*>(screen->GetRenderBehaviour());
  *g_transformStateSource_texture.GetData() = mlMatrix4x4Identity;
  device.ClearCalls();
  behaviour->PreRender();
  const mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  // The transform starts as the identity, so these values come from PreRender alone: u and v are
  // scaled, the third row is unchanged and nothing is shifted.
  EXPECT_EQ(transform.row0.x, 0.625f);
  EXPECT_EQ(transform.row1.y, 0.875f);
  EXPECT_EQ(transform.row2.z, 1.0f);
  EXPECT_EQ(transform.row3.x, 0.0f);
  // The whole list of calls is compared, so a second option changed here would fail. PostRender
  // has to set the same option back to 1, or whatever is drawn next would go without depth writes.
  EXPECT_EQ(device.CallsNamed("SetRenderOption"), std::vector<std::string>{"SetRenderOption(7, 0)"});
  device.ClearCalls();
  behaviour->PostRender();
  EXPECT_EQ(device.CallsNamed("SetRenderOption"), std::vector<std::string>{"SetRenderOption(7, 1)"});
}

// ---------------------------------------------------------------------------------------------------------
// The warp gate.

class WarpGateScreen : public LevelScreens {
 protected:
  // MakeLevelRing also creates the gate screen. Episode 2 is made current because the screen lists
  // the current episode's gates, and Open changes the gates of episode 2.
  void SetUp() override {
    LevelScreens::SetUp();
    MakeLevelRing();
    gmMetaGame::GetEpisodeData()->SetEpisode(2);
  }
  // Locks all sixteen gates and then opens the given ones, so nothing is left over from an earlier
  // call. The states have to be set before the screen opens, and a test that calls this twice must
  // leave the screen in between.
  void Open(std::initializer_list<int> gates) {
    for (int g = 0; g < 16; ++g) progress()->SetWarpGateState(2, g, gmMetaGameProgressData::c_warpGateLocked);
    for (int g : gates) progress()->SetWarpGateState(2, g, gmMetaGameProgressData::c_warpGateUnlocked);
    system.GoToScreen("WarpGate", false);
    ASSERT_EQ(gate->GetTransitionState(), feTransition_Active);
  }
};

TEST_F(WarpGateScreen, TheOpenGatesAreListedInOrderAndTheLastOneUsedInThisEpisodeIsSelected) {
  // When the remembered gate cannot be used the last entry is chosen, here 7, unlike the level
  // ring, which falls back to its first. Gate 3 of episode 0 must not be taken for gate 3 of
  // episode 2.
  const struct {
    int lastEpisode;
    int lastGate;
    int selectedGate;
  } cases[] = {
      {2, 0, 0}, {2, 3, 3}, {2, 7, 7}, {0, 3, 7},  // another episode's gate
      {2, 5, 7},                                   // a gate of this episode that is not open
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lastEpisode) + "/" + std::to_string(c.lastGate));
    progress()->SetLastWarpGateUsed(c.lastEpisode, c.lastGate, false);
    system.GoToScreen("MainMenuRing", false);
    Open({0, 3, 7});
    ASSERT_EQ(gate->GetGateCount(), 3);
    EXPECT_EQ(gate->GetGate(0), 0);
    EXPECT_EQ(gate->GetGate(1), 3);
    EXPECT_EQ(gate->GetGate(2), 7);
    // An index past the end answers -1, not a gate number.
    EXPECT_EQ(gate->GetGate(3), -1);
    EXPECT_EQ(gate->GetSelectedGate(), c.selectedGate);
  }
}

TEST_F(WarpGateScreen, LeftAndRightWrapAndASingleGatePlaysTheDeadSound) {
  Open({0, 3, 7});
  Clear();
  gate->ProcessInput(feInput_Right, 0);
  // The screen opened on 7, the last entry, so the first step to the right already wraps to 0 and
  // Left wraps back.
  EXPECT_EQ(gate->GetSelectedGate(), 0);
  gate->ProcessInput(feInput_Left, 0);
  EXPECT_EQ(gate->GetSelectedGate(), 7);
  EXPECT_EQ(Count("UI_Scroll"), 2);
  system.GoToScreen("MainMenuRing", false);
  Open({4});
  Clear();
  gate->ProcessInput(feInput_Right, 0);
  gate->ProcessInput(feInput_Left, 0);
  EXPECT_EQ(gate->GetSelectedGate(), 4);
  EXPECT_EQ(Count("UI_Dead"), 2);
}

TEST_F(WarpGateScreen, TheCameraFliesAtTwiceItsSpeedWhileTheScreenIsOpen) {
  gmUICamera* camera = handler.GetCurrentCamera();
  // A speed other than 2 is set first, so the test can tell the screen's own value from the old
  // one, and see that the old one comes back on leaving.
  camera->SetSpeed(1.5f);
  Open({0});
  EXPECT_EQ(camera->GetSpeed(), 2.0f);
  EXPECT_EQ(CameraTarget(), "UIWarpGateSelectCam");
  gate->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(system.GetActiveScreen(), ring);
  EXPECT_EQ(camera->GetSpeed(), 1.5f);
}

TEST_F(WarpGateScreen, ANameNarrowerThan452IsDrawnThreeTimesAlongTheStripAWiderOneTwice) {
  // No last gate was recorded for episode 2, so gate 3, the last entry, is selected and its key is
  // the one drawn below.
  Open({0, 3});
  using Draw = NotingWarpGate::Draw;
  // Every call renders one frame, and every frame moves the strip 4 to the left. The offsets in
  // the expected values therefore depend on how many calls came before.
  const auto drawn = [&](float width) {
    gate->width = width;
    gate->draws.clear();
    gate->Render();
    return gate->draws;
  };
  // Offset -4 after the first frame: strips at 508, 1020 and 1532, each folded onto the two rows.
  std::vector<Draw> narrow = drawn(451.0f);
  // A copy lies some multiple of 512 to the left of its strip's start, on row 384 for an odd
  // multiple and 448 for an even one. The strip at 1020 gives 508 on 384, -4 on 448 and -516 on
  // 384. The text is left empty here because it is checked against the key.
  const Draw expectedNarrow[] = {{"", 508, 448},  {"", -4, 384},   {"", -516, 448}, {"", 508, 384}, {"", -4, 448},
                                 {"", -516, 384}, {"", 1020, 384}, {"", 508, 448},  {"", -4, 384}};
  ASSERT_EQ(narrow.size(), 9u);
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    EXPECT_EQ(narrow[i].text, "KEY_EP2_WARP_3") << "no string table entry: the key";
    EXPECT_EQ(narrow[i].x, expectedNarrow[i].x) << i;
    EXPECT_EQ(narrow[i].y, expectedNarrow[i].y) << i;
  }
  // Offset -8: strips at 1016 and 2040.
  std::vector<Draw> wide = drawn(452.0f);
  // A name of 452 or wider is repeated every 1024, not every 512: -8 + 1024 = 1016 and then 2040.
  // The folding onto the rows is the same.
  const Draw expectedWide[] = {{"", 504, 384},  {"", -8, 448},   {"", -520, 384},
                               {"", 1528, 384}, {"", 1016, 448}, {"", 504, 384}};
  ASSERT_EQ(wide.size(), 6u);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    EXPECT_EQ(wide[i].x, expectedWide[i].x) << i;
    EXPECT_EQ(wide[i].y, expectedWide[i].y) << i;
  }
  // The strip starts over once the offset passes -1024.
  for (int frame = 2; frame < 256; ++frame) gate->Render();
  EXPECT_EQ(gate->GetScrollOffset(), -1024.0f);
  gate->Render();
  EXPECT_EQ(gate->GetScrollOffset(), 0.0f);
  // Gate 0 has the key ending in START instead of a number. Left moves from gate 3 to 0, and the
  // text now comes from the table and no longer from the key.
  table.Insert("KEY_EP2_WARP_START", "Landing Site");
  gate->ProcessInput(feInput_Left, 0);
  EXPECT_EQ(drawn(100.0f).front().text, "Landing Site");
}

TEST_F(WarpGateScreen, SelectRecordsTheGateSynchronisesTheLastSaveAndExits) {
  // Set to true for episode 2 so that the recorded flag can be told from the false the variable
  // starts with.
  progress()->SetUseAlternativeEpisodeDirectory(2, true);
  Open({0, 3, 7});
  // The idle loop starts with the screen, numbered 101, and this is the voice Select has to stop.
  ASSERT_EQ(Count("start idle 101"), 1);
  gate->ProcessInput(feInput_Left, 0);
  ASSERT_EQ(gate->GetSelectedGate(), 3);
  Clear();
  const char* answer = gate->ProcessInput(feInput_Select, 0);
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "@exit");
  // An episode or gate of -1 is no real one, so a value that was not filled in shows up at once.
  int episode = -1;
  int gateUsed = -1;
  bool alternative = false;
  progress()->GetLastWarpGateUsed(episode, gateUsed, alternative);
  EXPECT_EQ(episode, 2);
  EXPECT_EQ(gateUsed, 3);
  EXPECT_TRUE(alternative);
  // The second read is of the last saved progress. It has to agree with the running progress, or
  // going back to the save would lose the gate just chosen.
  gmMetaGame::GetLastSavedProgressData()->GetLastWarpGateUsed(episode, gateUsed, alternative);
  EXPECT_EQ(episode, 2);
  EXPECT_EQ(gateUsed, 3) << "the snapshot taken";
  EXPECT_EQ(gmUITempData::m_LastWarpGate[2], 3);
  EXPECT_EQ(CameraTarget(), "UIWarpGateEntryCam");
  EXPECT_EQ(loops, (std::vector<std::string>{"stop 101"}));
  EXPECT_TRUE(sounds.Heard().empty()) << "no sound here";
  EXPECT_EQ(gate->GetIdleVoice(), 0u);
}

TEST_F(WarpGateScreen, AnEpisodeWithoutAnOpenGateDrawsAnEmptyStripAndSelectGoesNowhere) {
  // The remembered gate belongs to episode 0, so finding episode 0 again at the end proves that
  // Select wrote nothing.
  progress()->SetLastWarpGateUsed(0, 0, false);
  Open({});
  EXPECT_EQ(gate->GetGateCount(), 0);
  EXPECT_EQ(gate->GetSelectedGate(), -1);
  gate->Render();
  EXPECT_TRUE(gate->draws.empty());
  Clear();
  // With no entries all three inputs give the dead sound and no answer, and the selection stays at
  // index 0 even though there is no gate behind it.
  for (feInput input : {feInput_Left, feInput_Right, feInput_Select}) {
    EXPECT_EQ(gate->ProcessInput(input, 0), nullptr) << input;
    EXPECT_EQ(gate->GetSelected(), 0) << input;
  }
  EXPECT_EQ(Count("UI_Dead"), 3);
  int episode = -1;
  int gateUsed = -1;
  bool alternative = true;
  progress()->GetLastWarpGateUsed(episode, gateUsed, alternative);
  EXPECT_EQ(episode, 0) << "nothing recorded";
  EXPECT_EQ(system.GetActiveScreen(), gate);
  // Select did not leave the screen, so the idle loop must still be held.
  EXPECT_NE(gate->GetIdleVoice(), 0u);
}

// ---------------------------------------------------------------------------------------------------------
// The HQ message.

class HQMessage : public LevelScreens {
 protected:
  void SetUp() override {
    LevelScreens::SetUp();
    MakeLevelRing();
    // Handed over to the front-end system by AddScreen and deleted with the other screens in
    // TearDown.
    hq = new gmScreenPrGHQComm;
    system.AddScreen("HQComms", hq);
  }
  gmScreenPrGHQComm* hq = nullptr;
};

TEST_F(HQMessage, TheStingIsTheQuestBelowFerronissCountAndTheCallToFerronisAtIt) {
  const struct {
    int found;
    const char* sting;
  } cases[] = {{0, "VC_HQ_GizmiteQuest"}, {2, "VC_HQ_GizmiteQuest"}, {3, "VC_HQ_ToFerronis2"}};
  int found = 0;
  for (const auto& c : cases) {
    // Finds add up over the cases, so only the difference is added: 0, then 2, then 1, for totals
    // of 0, 2 and 3.
    FindGizmites(c.found - found);
    found = c.found;
    // Stops the sting of the case before, so that what is heard next was started by this opening.
    gmMusicManager::Instance()->StopSting(true);
    system.GoToScreen("HQComms", false);
    EXPECT_EQ(tsUISoundsHeard::Sting(), c.sting) << c.found;
    system.GoToScreen("MainMenuRing", false);
  }
}

TEST_F(HQMessage, TheCameraMovesAtFiveAndTenSecondsAndTheScreenLeavesForTheRingOnFerronis) {
  Available({7});
  system.GoToScreen("HQComms", false);
  EXPECT_EQ(CameraTarget(), "UIHQCommFerronis1");
  // The times lie a tenth of a second on either side of 5 and 10, which pins down each switch. The
  // last one shows that the third view is held.
  const struct {
    float until;
    const char* target;
  } stages[] = {{4.9f, "UIHQCommFerronis1"},
                {5.1f, "UIHQCommFerronis2"},
                {9.9f, "UIHQCommFerronis2"},
                {10.1f, "UIHQCommFerronis3"},
                {12.0f, "UIHQCommFerronis3"}};
  float t = 0.0f;
  for (const auto& stage : stages) {
    // The time runs on from stage to stage, so the screen sees one unbroken run of 12 seconds and
    // not five separate ones.
    while (t < stage.until) {
      hq->Update(kFrontEndFrame);
      t += kFrontEndFrame;
    }
    EXPECT_EQ(CameraTarget(), stage.target) << stage.until;
  }
  // Both timers read as off once they have fired, so neither camera move can happen a second time.
  EXPECT_EQ(hq->GetFirstCameraTimer(), gmScreenPrGHQComm::c_timerOff);
  EXPECT_EQ(hq->GetSecondCameraTimer(), gmScreenPrGHQComm::c_timerOff);
  // While the sting plays the screen stays; once it is over the next input frame leaves for the level ring, which
  // opens on Ferronis.
  EXPECT_EQ(tsUISoundsHeard::Sting(), "VC_HQ_GizmiteQuest");
  // An input frame without a button is enough to ask whether to leave; what holds the screen is
  // the sting alone.
  hq->ProcessInput(feInput_None, 0);
  EXPECT_EQ(system.GetActiveScreen(), hq);
  gmMusicManager::Instance()->StopSting(true);
  hq->ProcessInput(feInput_None, 0);
  EXPECT_EQ(hq->GetTransitionState(), feTransition_Inactive);
  ASSERT_EQ(system.GetActiveScreen(), ring);
  // The test recorded no last gate, and in that state the ring opens on episode 0. The choice of 7
  // therefore comes from the HQ screen.
  EXPECT_EQ(ring->GetSelectedEpisode(), 7);
}

// ---------------------------------------------------------------------------------------------------------
// The sample disc.

TEST(LevelScreensData, TheFrontEndReadsTheThreeScreensAndEveryTextTheyShowIsInEnglishAndFrench) {
  // Works on the sample files themselves and not on the fixture, so it does its own start and
  // shutdown. The files go into a temporary root before anything reads them.
  tsTempDataRoot root;
  dbDictionaryManager::Startup(true);
  for (const char* name : {"00Common.tmd", "PreGame/00PreGame.tmd", "PreGame/00Main.tdb"}) {
    root.Write(std::string("UserInterface/UIData/") + name,
               ts::SampleDataFile(std::string("userinterface/UIData/") + name));
  }
  for (const char* language : {"English", "French"}) {
    const std::string name = std::string("Strings/") + language + ".txt";
    root.Write(name, ts::SampleDataFile(name));
  }
  ts::WriteSampleMetaGame(root);
  gmMetaGame::Startup();
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("/UserInterface/UIData/PreGame/00PreGame.tmd");
  ASSERT_NE(dictionary, nullptr);
  const std::string files[] = {"/UserInterface/UIData/PreGame/00Main", ""};
  gmUISystem::Startup(files, gmUISystemBase::DataType_Text, "MainMenuRing", false);
  // The dictionary is needed only while the front end starts; the screens looked up below must
  // work after it has been released.
  dbDictionaryManager::ReleaseDictionary(dictionary);
  feSystem* system = gmUISystem::GetInstance()->GetSystem();
  const struct {
    const char* name;
    const char* type;
  } screens[] = {{"LevelSelectRing", gmScreenPrGRingLevelSelect::Type},
                 {"WarpGate", gmScreenPrGWarpGate::Type},
                 {"HQComms", gmScreenPrGHQComm::Type}};
  for (const auto& s : screens) {
    feScreen* screen = system->GetScreen(s.name);
    ASSERT_NE(screen, nullptr) << s.name;
    EXPECT_STREQ(screen->GetType(), s.type);
  }
  feScreen* ring = system->GetScreen("LevelSelectRing");
  auto* help = dynamic_cast<gmItemHelpText*>(ring->GetItem("HelpText"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetShownLine1(), gmScreenPrGRingLevelSelect::c_helpText);
  EXPECT_NE(dynamic_cast<gmItemExtraInfoLevel*>(ring->GetItem("ExtraInfo")), nullptr);
  // The gate and HQ screens draw everything themselves, yet the front end must wait on them: a screen without
  // items reads as closed while it moves in, and the front end would end the moment either opened.
  for (const char* name : {"WarpGate", "HQComms"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(system->GoToScreen(name, false));
    // Several frames are run because the risk is in the moving in: the front end must not count as
    // inactive before the first update or after the later ones.
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_FALSE(system->IsInactive()) << frame;
      system->Update(0.05f);
    }
    EXPECT_EQ(system->GetActiveScreen(), system->GetScreen(name));
    EXPECT_FALSE(system->IsInactive());
  }
  gmUISystem::Shutdown(false);

  // The texts: the ring's own, and each sample episode's name and gate names as the screens make the keys.
  std::vector<std::string> keys = {gmScreenPrGRingLevelSelect::c_helpText, gmScreenPrGRingLevelSelect::c_powerHeadKey,
                                   gmScreenPrGRingLevelSelect::c_powerStatusKey};
  for (int episode = 0; episode < 8; ++episode) {
    const gmMetaGameEpisodeStaticData* record = gmMetaGame::GetStaticData()->GetEpisodeStaticData(episode);
    // An episode without a name gets no keys, here or in the count below, so the empty records of
    // the sample data do not ask for texts.
    if (record->GetNameKey().empty()) continue;
    keys.push_back(std::string("KEY_EP_") + record->GetNameKey().c_str());
    for (int gate = 0; gate < record->m_warpGates; ++gate) {
      keys.push_back(std::string("KEY_") + record->GetNameKey().c_str() + theWarpGateKeyName[gate]);
    }
  }
  // Three texts of the ring, three episode names and 4 + 3 + 1 gate names make 14. Adding an
  // episode or a gate to the sample data changes this sum.
  EXPECT_EQ(keys.size(), 3u + 3u + 4u + 3u + 1u) << "episodes 0, 2 and 7 with 4, 3 and 1 gates";
  // The last episode asks for companions found, no more than the sample episodes place: the level ring can
  // refuse it, and the player can open it.
  int placed = 0;
  for (int episode = 0; episode < 8; ++episode) {
    placed += gmMetaGame::GetStaticData()->GetEpisodeStaticData(episode)->m_gizmiteCount;
  }
  // Episode 7 must ask for at least one companion, or it could not be refused, and for no more
  // than all episodes together hold, or it could not be opened.
  const int needed = gmMetaGame::GetStaticData()->GetEpisodeStaticData(7)->m_gizmiteUnlockCount;
  EXPECT_GT(needed, 0);
  EXPECT_LE(needed, placed);
  EXPECT_EQ(std::string(theWarpGateKeyName[0]), "_WARP_START");
  // Index 15 is the last of the sixteen gates, and its key carries the plain number. Index 0 alone
  // of the two checked here has a word instead.
  EXPECT_EQ(std::string(theWarpGateKeyName[15]), "_WARP_15");
  for (const char* language : {"English", "French"}) {
    SCOPED_TRACE(language);
    // A new table for each language, so a text found in English cannot cover for one that French
    // lacks.
    parlix::stringtable::StringTable table;
    ASSERT_TRUE(table.SerialiseFromFilename((std::string("Strings/") + language + ".txt").c_str()));
    for (const std::string& key : keys) EXPECT_NE(table.Find(key.c_str()), nullptr) << key;
    parlix::stringtable::SetDefaultStringTable(table);
    // Both counts go through the language's own text. A percent sign left over would mean that its
    // conversions do not fit two integers and the text was shown unfilled.
    EXPECT_EQ(gmTextFormat::FormatKey(gmScreenPrGRingLevelSelect::c_powerStatusKey, {3, 1}).find("%"),
              std::string::npos)
        << "the counts fill the text";
    // The table is local to this loop round, so the default must be put back before it goes out of
    // scope.
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
  }
  // Shut down in the opposite order to the start: the meta game before the dictionary manager it
  // was started on.
  gmMetaGame::Shutdown();
  dbDictionaryManager::Shutdown();
}

}  // namespace
