// The meta game over the sample disc's static data: the progress after start-up, the character's gauges,
// Gizmite slots and sidekick, objectives, HQ messages, the snapshot, the state machine around an episode's
// end (the music it holds and opens read back from the music manager, the autosave from the last saved
// progress), the directory of the episode and the sound layer's hooks.
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_ScreenFader.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/metagame/GM_MetaGameStatistics.h"
#include "game/flow/UT_GameConfig.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/sound/TS_SoundLevelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the meta game asked of the front end.
struct MetaGameFrontEnd {
  // The hooks given to SetFrontEnd capture nothing, so they leave what they hear in these statics.
  // Statics outlive a test, which is why SetUp calls Reset.
  static inline bool running = false;
  static inline bool runIntro = false;
  static inline bool playHQComm = false;
  static inline std::string nextScreen;
  // Whether the last saved progress matched the progress when the intro was asked for: the autosave came first.
  static inline bool savedBeforeIntro = false;
  static void Reset() {
    running = runIntro = playHQComm = savedBeforeIntro = false;
    nextScreen.clear();
  }
};

// The movie events the meta game triggers, in order.
struct MovieEvents {
  // Needs a running event system for its whole life. A test makes it as a local, so it is gone
  // before TearDown shuts the event system down.
  MovieEvents() {
    credits.Initialise("FMV_Credits", this, &MovieEvents::Heard);
    credits.Wait(true);
    bonus.Initialise("FMV_Bonus", this, &MovieEvents::Heard);
    bonus.Wait(true);
  }
  // Both callbacks hold `this`, so they are taken off before the object goes. Copying is deleted
  // for the same reason: a copy's callbacks would still point at the first object.
  ~MovieEvents() {
    credits.UnInitialise();
    bonus.UnInitialise();
  }
  MovieEvents(const MovieEvents&) = delete;
  MovieEvents& operator=(const MovieEvents&) = delete;
  // The name is copied into a string, so the list does not depend on the event after the call.
  void Heard(gmEvent* event) { heard.push_back(event->GetName().c_str()); }
  std::vector<std::string> heard;
  gmEventCallback<MovieEvents> credits;
  gmEventCallback<MovieEvents> bonus;
};

// The meta game is static state, so each test starts it in SetUp and TearDown has to put back what
// a test may have changed: the hooks, the mission status, the cut scene flag, the two globals and
// the configuration. A test drives it with Run, one update at a time, or enters a state by call.
class MetaGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    // The static data's files have to be in the root before gmMetaGame::Startup reads them.
    ts::WriteSampleMetaGame(root);
    gmEventSystem::Startup();
    MetaGameFrontEnd::Reset();
    // The hooks in order: whether the front end is running, play an HQ message, run the intro, and
    // the next screen to show. The intro hook compares the last saved progress with the current
    // one at the moment it is called, because afterwards nobody could tell whether the save came
    // first.
    gmMetaGame::SetFrontEnd({[] { return MetaGameFrontEnd::running; }, [] { MetaGameFrontEnd::playHQComm = true; },
                             [] {
                               MetaGameFrontEnd::runIntro = true;
                               MetaGameFrontEnd::savedBeforeIntro =
                                   gmMetaGame::GetLastSavedProgressData()->GetTotalNumberOfGizmitesFound() ==
                                       gmMetaGame::GetProgressData()->GetTotalNumberOfGizmitesFound() &&
                                   gmMetaGame::GetLastSavedProgressData()->IsEpisodeCompleted(7) ==
                                       gmMetaGame::GetProgressData()->IsEpisodeCompleted(7);
                             },
                             [](const char* screen) { MetaGameFrontEnd::nextScreen = screen; }});
    // An earlier start in this process leaves its static data behind until the next read.
    versionBeforeStartup = gmMetaGame::GetStaticData()->GetGlobalData()->GetDataVersionNumber();
    gmMetaGame::Startup();
    // Attached after Startup, so the calls made while starting are not in the list. The record
    // points at a member of the fixture and must be taken away in TearDown.
    gmCallRecord::SetRecord(&calls);
  }
  void TearDown() override {
    // The music manager goes first, while the meta game and the event system are still up. Tests
    // without sound may have none, hence the check.
    if (gmMusicManager* music = gmMusicManager::Instance()) music->Uninitialise();
    gmCallRecord::SetRecord(nullptr);
    // The episode outlives the meta game's shutdown: a mission left ended would stop a later test's creature.
    if (gmMetaGame::GetEpisodeData() != nullptr) Episode().SetMissionStatus(gmMetaGameEpisodeData::c_statusNone);
    gmMetaGame::Shutdown();
    gmMetaGame::SetFrontEnd({});
    gmCutSceneSystem::SetCutSceneActive(false);
    gmCutSceneSystem::Shutdown();
    // These two globals are set by the meta game while it plays and are not part of its data, so
    // they would carry over into the next test.
    g_gmResetIncidentals = false;
    g_hackStartWarpGateOpen = false;
    // Only tests that call Configure start the configuration, and a test may already have shut it
    // down itself.
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    gmEventSystem::Shutdown();
    dbDictionaryManager::Shutdown();
  }

  // Starts the configuration with one value changed from the test defaults. To call it again in
  // the same test, shut utGameConfig down first, as the levelDirectory death test does in its
  // loop.
  void Configure(const std::string& label, const std::string& value) {
    ts::GameConfigChanges changes;
    changes.values[label] = value;
    root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
  }

  // These three follow the meta game's own pointers, so they may be used only between Startup and
  // Shutdown.
  static gmMetaGameEpisodeData& Episode() { return *gmMetaGame::GetEpisodeData(); }
  static gmMetaGameHeliantData& Heliant() { return *Episode().GetHeliantData(); }
  static gmMetaGameProgressData& Progress() { return *gmMetaGame::GetProgressData(); }

  // The states the meta game passes through, one update each, until it stays.
  std::vector<int> Run(int updates) {
    // Each entry is the state after that update. In the lists below, 0 starts play, 1 plays, 2 is
    // the mission's end, 3 the credits, 4 the bonus, 5 the way back to the main menu, 7 the intro
    // and 8 the return to the last warp gate.
    std::vector<int> states;
    for (int i = 0; i < updates; ++i) {
      gmMetaGame::Update(1.0f / 30.0f);
      states.push_back(gmMetaGame::GetCurrentState());
    }
    return states;
  }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  // The music manager in `episode`, its style six tracks "Track0".."Track5" in the episode's directory, so that
  // the track a warp gate opens is read back.
  gmMusicManager& EpisodeMusic(int episode) {
    // Call SetEpisode first: the style file goes into the directory of the current episode,
    // whatever `episode` says. It has to be written before Initialise. The callers also make a
    // tsUISoundsHeard beforehand, and the music manager's instance must exist.
    std::vector<tsMusicTrackData> tracks;
    for (int i = 0; i < 6; ++i) tracks.push_back({"Track" + std::to_string(i), 1.0f, false, 0.5f});
    const std::string directory = Episode().GetEpisodeDirectoryName().c_str();
    root.Write(directory + "musicstyle.txt", tsMusicStyleFile(gmMusicManager::Auto, 0, 0, tracks));
    gmMusicManager& music = *gmMusicManager::Instance();
    music.Initialise(episode);
    return music;
  }

  tsTempDataRoot root;
  std::vector<std::string> calls;
  int versionBeforeStartup = 0;
};

TEST_F(MetaGame, StartupClearsTheProgressToEpisodeZero) {
  EXPECT_TRUE(gmMetaGame::GetStarted());
  EXPECT_EQ(gmMetaGame::GetCurrentState(), gmMetaGame::State_StartPlaying);
  EXPECT_EQ(Episode().GetEpisode(), 0);
  EXPECT_EQ(Heliant().GetHeliant(), gmMetaGameHeliantData::c_noHeliant);
  EXPECT_EQ(Progress().GetDataVersion(), versionBeforeStartup) << "cleared before the static data is read";
  // The current progress and the last saved one are checked alike, so a restore right after the
  // start changes nothing.
  for (const gmMetaGameProgressData* progress :
       {gmMetaGame::GetProgressData(), gmMetaGame::GetLastSavedProgressData()}) {
    for (int episode = 0; episode < 9; ++episode) {
      EXPECT_EQ(progress->IsEpisodeAvailable(episode), episode == 0) << episode;
      EXPECT_FALSE(progress->IsEpisodeCompleted(episode));
      // Gate 0 of every episode starts one state further on than the fifteen others: 2 against 1.
      EXPECT_EQ(progress->GetWarpGateState(episode, 0), 2);
      for (int gate = 1; gate < 16; ++gate) EXPECT_EQ(progress->GetWarpGateState(episode, gate), 1) << gate;
    }
  }
  // Each character has slots of its own, and each starts with Gizmite 1 (bit 0) in slot 0 and
  // nothing in the other three.
  for (unsigned short heliant = 0; heliant < 3; ++heliant) {
    Heliant().SetHeliant(heliant);
    EXPECT_EQ(Heliant().GetAttachedGizmiteUI(0), 1u) << heliant;
    for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(Heliant().GetAttachedGizmiteUI(slot), 0u);
  }
  EXPECT_EQ(gmMetaGame::GetGameMode(), 0u);
  // Start-up cleared the progress while the static data still had its earlier version. Clearing
  // again, now that the file is read, picks up version 1.
  Progress().ClearDataExceptExtras();
  EXPECT_EQ(Progress().GetDataVersion(), 1) << "a new game's progress has the static data's version";
}

// The final episode replaces what the game reads, while the menus' view and the character's own
// slots stay as they were and can still be changed underneath.
TEST_F(MetaGame, TheFinalEpisodeLinksItsOwnSet) {
  Heliant().SetHeliant(1);
  Heliant().AttachGizmite(2, 1ull << 39);
  EXPECT_EQ(Heliant().GetAttachedGizmites(), 1u | 1ull << 39);
  Episode().SetEpisode(7);
  // 0x80002400000 is 1 << 43, 1 << 25 and 1 << 22 together. Neither of the character's own bits, 0
  // and 39, is among them.
  EXPECT_EQ(Heliant().GetAttachedGizmites(), 0x80002400000u);
  EXPECT_EQ(Heliant().GetAttachedGizmite(1), 0u);
  EXPECT_EQ(Heliant().GetAttachedGizmiteUI(0), 1u) << "the menus see the character's own";
  EXPECT_EQ(Heliant().GetAttachedGizmiteUI(2), 1ull << 39);
  Heliant().DettachGizmite(2);
  EXPECT_EQ(Heliant().GetAttachedGizmiteUI(2), 0u);
  // Back in an ordinary episode the own slots count again, without the Gizmite taken off during
  // the final one.
  Episode().SetEpisode(6);
  EXPECT_EQ(Heliant().GetAttachedGizmites(), 1u);
}

// After Startup no character is chosen. Reading a slot then gives 0, while attaching a Gizmite is
// fatal (see IndicesOutsideTheirTablesAreFatalNamingTheCall).
TEST_F(MetaGame, WithoutACharacterItsOwnSlotsReadNothing) {
  EXPECT_EQ(Heliant().GetAttachedGizmite(0), 0u);
  EXPECT_EQ(Heliant().GetAttachedGizmiteUI(0), 0u);
  Episode().SetEpisode(7);
  EXPECT_EQ(Heliant().GetAttachedGizmite(0), 1ull << 22) << "the final set needs no character";
}

TEST_F(MetaGame, TheSidekickConnectsOnEnoughJuice) {
  Heliant().SetHeliant(0);
  EXPECT_FALSE(Heliant().ConnectSidekick()) << "not available yet";
  Progress().SetSidekickAvailable(true);
  // A new connection needs more than 30 juice, so 30 itself is refused and 30.01 is enough. A
  // sidekick already connected needs only more than 0.
  const struct {
    bool connected;
    float juice;
    bool connects;
  } cases[] = {
      {false, 30.0f, false}, {false, 30.01f, true}, {false, 100.0f, true}, {true, 0.01f, true}, {true, 0.0f, false}};
  for (const auto& c : cases) {
    // Every row starts disconnected. A row that wants a connection makes it on full juice and only
    // then drops to the level under test, since at 0.01 a first connection would be refused.
    Heliant().DisconnectSidekick();
    if (c.connected) {
      Heliant().SetJuiceLevel(100.0f);
      ASSERT_TRUE(Heliant().ConnectSidekick());
    }
    Heliant().SetJuiceLevel(c.juice);
    EXPECT_EQ(Heliant().ConnectSidekick(), c.connects) << c.connected << " " << c.juice;
    // The last row is the one that matters here: at 0 juice the call returns false, yet the
    // sidekick is still connected.
    EXPECT_EQ(Heliant().IsSidekickConnected(), c.connects || c.connected) << "a refusal disconnects nothing";
  }
  Episode().SetEpisode(7);
  Heliant().DisconnectSidekick();
  EXPECT_FALSE(Heliant().IsSidekickAvailable()) << "no sidekick in the final episode";
  EXPECT_FALSE(Heliant().ConnectSidekick());
}

TEST_F(MetaGame, GaugesDrainRefillAndRunOut) {
  Heliant().SetHeliant(0);  // Health 100, juice 100, drain 2, hurt 4 below a quarter
  Episode().SetMissionStatus(0);
  Heliant().SetJuiceLevel(40.0f);
  // Juice refills by the elapsed share of 30 seconds: 0.3 / 30 is a hundredth, and a hundredth of
  // 100 is 1, so 40 becomes 41.
  Episode().Update(0.3f);
  EXPECT_FLOAT_EQ(Heliant().GetJuiceLevel(), 41.0f) << "0.3 / 30 of the Vitrion maximum";
  Progress().SetSidekickAvailable(true);
  ASSERT_TRUE(Heliant().ConnectSidekick());
  Episode().Update(1.0f);
  EXPECT_FLOAT_EQ(Heliant().GetVitrionLevel(), 98.0f);
  EXPECT_FLOAT_EQ(Heliant().GetJuiceLevel(), 41.0f) << "no refill while connected";
  // One second at the normal drain of 2 left 98. Taking 73 leaves 25, exactly a quarter, to show
  // that the hurt rate of 4 already applies at the limit: 25 - 4 = 21.
  Heliant().DecrementVitrionLevel(73.0f);
  EXPECT_FLOAT_EQ(Heliant().GetVitrionFraction(), 0.25f);
  Episode().Update(1.0f);
  EXPECT_FLOAT_EQ(Heliant().GetVitrionLevel(), 21.0f) << "the hurt rate at a quarter";
  // The level stops at 0 and does not go negative. Emptying the gauge does not end the mission by
  // itself; the next Update notices it and sets status 1.
  Heliant().DecrementVitrionLevel(500.0f);
  EXPECT_EQ(Heliant().GetVitrionLevel(), 0.0f);
  EXPECT_EQ(Episode().GetMissionStatus(), 0);
  Episode().Update(0.1f);
  EXPECT_EQ(Episode().GetMissionStatus(), 1) << "out of energy";
  // Adding stops at the maximum in the same way.
  Heliant().IncrementVitrionLevel(500.0f);
  EXPECT_EQ(Heliant().GetVitrionLevel(), 100.0f);
}

TEST_F(MetaGame, TheMissionTimerLosesTheMission) {
  Heliant().SetHeliant(0);
  Episode().SetMissionStatus(0);
  // Two updates of 0.05 bring the timer to exactly 0, which already counts as run out.
  Episode().SetMissionTimer(true, 0.1f);
  Episode().Update(0.05f);
  EXPECT_EQ(Episode().GetMissionStatus(), 0);
  Episode().Update(0.05f);
  EXPECT_EQ(Episode().GetMissionStatus(), 2);
  // The timer is not stopped by running out: setting the status back to 0 lasts only until the
  // next update, which loses the mission again. ResetData is what stops it, and it sets the status
  // to -1, no mission.
  Episode().SetMissionStatus(0);
  Episode().Update(0.05f);
  EXPECT_EQ(Episode().GetMissionStatus(), 2) << "again while it runs";
  Episode().ResetData();
  EXPECT_FALSE(Episode().IsMissionTimerRunning());
  EXPECT_EQ(Episode().GetMissionStatus(), -1);
}

TEST_F(MetaGame, ObjectivesTakeTwentySlots) {
  std::vector<int> slots;
  // The kinds alternate, so even slots hold kind 0 and odd slots kind 1, ten of each. The
  // twenty-first finds no room and gets -1.
  for (int i = 0; i < 21; ++i) slots.push_back(Episode().RegisterObjective(i % 2));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(slots[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(slots[20], -1);
  EXPECT_EQ(Episode().GetOpenObjectives(0), 10);
  EXPECT_TRUE(Episode().HasObjectiveOfKindOne());
  // Slot 3 is odd and so of kind 1, whose open count falls from 10 to 9 below. A second
  // completion, or a slot outside 0 to 19, returns false and is not fatal.
  EXPECT_TRUE(Episode().SetObjectiveCompleted(3));
  EXPECT_FALSE(Episode().SetObjectiveCompleted(3)) << "closed already";
  EXPECT_FALSE(Episode().SetObjectiveCompleted(-1));
  EXPECT_FALSE(Episode().SetObjectiveCompleted(20));
  EXPECT_EQ(Episode().GetOpenObjectives(1), 9);
  EXPECT_EQ(Episode().RegisterObjective(0), -1) << "a closed slot stays taken";
  // Only a reset frees the slots; numbering then starts again at 0.
  Episode().ResetData();
  EXPECT_EQ(Episode().RegisterObjective(1), 0);
}

TEST_F(MetaGame, HQMessagesAndCompletion) {
  // The call returns whether anything changed: the same message for the same episode is refused, a
  // new message or another episode is taken. Only one message is pending at a time, so the one for
  // episode 4 replaces that of episode 2.
  EXPECT_TRUE(Progress().SetHQCommPlaybackID(2, 5));
  EXPECT_FALSE(Progress().SetHQCommPlaybackID(2, 5));
  EXPECT_TRUE(Progress().SetHQCommPlaybackID(2, 6));
  EXPECT_EQ(Progress().GetHQCommPlaybackID(), 0) << "pending for episode 2, playing 0";
  Episode().SetEpisode(2);
  // The message is given out only while its own episode is the current one; otherwise the answer
  // is 0.
  EXPECT_EQ(Progress().GetHQCommPlaybackID(), 6);
  EXPECT_TRUE(Progress().SetHQCommPlaybackID(4, 6)) << "another episode's";
  EXPECT_EQ(Progress().GetHQCommPlaybackID(), 0);

  // Both ends of the 512 creatures and the two sides of a multiple of eight. 510, next to a marked
  // one, has to stay unmarked.
  for (int creature : {0, 7, 8, 511}) Progress().SetCreatureDead(creature);
  EXPECT_TRUE(Progress().GetCreatureDead(511));
  EXPECT_FALSE(Progress().GetCreatureDead(510));
  Progress().SetUseAlternativeEpisodeDirectory(4, true);
  EXPECT_TRUE(Progress().GetCreatureDead(7)) << "only episode 3's change forgets them";
  Progress().SetUseAlternativeEpisodeDirectory(3, true);
  EXPECT_FALSE(Progress().GetCreatureDead(7));
  // The directory change has just emptied the list, so one creature is marked again to give the
  // episode's completion something to clear.
  Progress().SetCreatureDead(8);
  Episode().SetEpisode(6);
  // Status 3 is a completed mission. Setting it does the work at once, without an update: the
  // episode is marked complete and the dead creatures are forgotten.
  Episode().SetMissionStatus(3);
  EXPECT_TRUE(Progress().IsEpisodeCompleted(6));
  for (int creature = 0; creature < 512; ++creature) EXPECT_FALSE(Progress().GetCreatureDead(creature));
  EXPECT_TRUE(MetaGameFrontEnd::playHQComm) << "episode 6 has the front end play a message";
  // Reading this flag also clears it, so the second call returns false.
  EXPECT_TRUE(Progress().PlayWarpGateHQCommIntro());
  EXPECT_FALSE(Progress().PlayWarpGateHQCommIntro());
}

TEST_F(MetaGame, TheSnapshotKeepsTheLastGatesUsedFlag) {
  Progress().SetLastWarpGateUsed(2, 3, true);
  Progress().UnlockGizmite(1ull << 39);
  Progress().UnlockWarpGate(1, 4);
  // SynchroniseLastSave copies the progress into the snapshot and RestoreLastSave copies it back.
  // All changes in between have to vanish, apart from the flag of the last gate used.
  gmMetaGame::SynchroniseLastSave();
  Progress().SetLastWarpGateUsed(5, 6, false);
  Progress().UnlockGizmite(4);
  Progress().IncrementNumberOfGizmitesFound(0, 4);
  gmMetaGame::RestoreLastSave();
  int episode = 0, gate = 0;
  // Starts as true, the opposite of what is expected, so a flag that was never written would show.
  bool used = true;
  Progress().GetLastWarpGateUsed(episode, gate, used);
  EXPECT_EQ(episode, 2);
  EXPECT_EQ(gate, 3);
  EXPECT_FALSE(used) << "the flag stays as it was before the restore";
  EXPECT_EQ(Progress().GetUnlockedGizmites(), 1ull << 39);
  EXPECT_EQ(Progress().GetLastGizmiteUnlocked(), 1ull << 39);
  EXPECT_TRUE(Progress().IsWarpGateUnlocked(1, 4));
  EXPECT_EQ(Progress().GetTotalNumberOfGizmitesFound(), 0);
}

TEST_F(MetaGame, SetHeliantFillsTheGaugesWithTheHealthBonus) {
  Heliant().SetHeliant(1);  // Health 120, juice 80
  EXPECT_FLOAT_EQ(Heliant().GetVitrionMaximum(), 120.0f);
  // Both are of team 2, and two of a team earn its bonus: 120 * 1.25 = 150.
  Heliant().AttachGizmite(1, 1ull << 37);
  Heliant().AttachGizmite(2, 1ull << 25);  // two of team 2: +25 %
  Heliant().SetFightingBoss(true);
  // Choosing the same character again is not a no-op: it fills the gauges with the bonus of the
  // Gizmites now linked and ends the boss fight.
  Heliant().SetHeliant(1);
  EXPECT_FLOAT_EQ(Heliant().GetVitrionMaximum(), 150.0f);
  EXPECT_FLOAT_EQ(Heliant().GetVitrionLevel(), 150.0f);
  EXPECT_FLOAT_EQ(Heliant().GetJuiceMaximum(), 80.0f);
  EXPECT_FALSE(Heliant().IsFightingBoss());
  Heliant().DecrementVitrionLevel(50.0f);
  Heliant().SetFightingBoss(true);
  // With only one of team 2 left the bonus is gone, so the reset fills the gauge to the plain 120
  // and not to 150.
  Heliant().DettachGizmite(2);
  Episode().ResetData();
  EXPECT_FLOAT_EQ(Heliant().GetVitrionLevel(), 120.0f);
  EXPECT_TRUE(Heliant().IsFightingBoss()) << "a reset keeps the boss fight";
  EXPECT_EQ(Heliant().GetHeliant(), 1);
}

TEST_F(MetaGame, LosingWithoutTheLostScreenRestartsAtTheLastWarpGate) {
  tsUISoundsHeard sounds;
  Episode().SetEpisode(2);
  Heliant().SetHeliant(0);
  gmMusicManager& music = EpisodeMusic(2);
  // If the track were already 5, the check after the return could not show that the warp gate
  // opened it.
  ASSERT_NE(music.GetCurrentTrack(), 5);
  Progress().SetLastWarpGateUsed(2, 2, true);
  gmMetaGame::SynchroniseLastSave();
  // Unlocked after the snapshot was taken, so its absence later shows that the snapshot was
  // restored.
  Progress().UnlockGizmite(4);
  EXPECT_EQ(Run(1), (std::vector<int>{1}));
  EXPECT_TRUE(g_gmResetIncidentals);
  EXPECT_EQ(Episode().GetMissionStatus(), 0);
  Episode().SetMissionStatus(2);
  calls.clear();
  EXPECT_EQ(music.m_holdFrames, 20) << "held as play started";
  // A loss passes through the mission's end (2) to the last warp gate (8), then starts play (0)
  // and plays on (1), one state for each update.
  EXPECT_EQ(Run(4), (std::vector<int>{2, 8, 0, 1}));
  EXPECT_EQ(music.m_holdFrames, 20) << "a loss outside the final episode neither mutes nor holds the music again";
  EXPECT_EQ(Progress().GetUnlockedGizmites(), 0u) << "the snapshot restored";
  EXPECT_EQ(music.GetCurrentTrack(), 5) << "gate 2's music in episode 2";
  EXPECT_EQ(music.GetMusicMode(), gmMusicManager::Auto);
  EXPECT_FALSE(music.IsSuspended()) << "opened again";
  EXPECT_TRUE(g_hackStartWarpGateOpen);
  EXPECT_EQ(Episode().GetMissionStatus(), 0) << "playing again";
}

// A loss fades the picture to black and the death sequence leaves the bars in: back at the last warp gate the
// robot plays on, so the picture must come back. The return waits for the fade to black to end, then fades in
// from black and takes the bars out; a retry from the lost screen (entered by call, the picture already black)
// fades in at once.
TEST_F(MetaGame, ReturningToTheLastWarpGateBringsThePictureBack) {
  const float frame = 1.0f / 30.0f;
  struct Case {
    const char* what;
    bool byCall;
  };
  for (const Case& c : {Case{"after a loss", false}, Case{"by the lost screen's retry", true}}) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the fade and the bars of the first cannot leak into the second.
    gmScreenFader fader;
    gmLetterboxBars bars;
    Episode().SetEpisode(2);
    Heliant().SetHeliant(0);
    Progress().SetLastWarpGateUsed(2, 2, true);
    gmMetaGame::SynchroniseLastSave();
    Run(1);
    ASSERT_EQ(gmMetaGame::GetCurrentState(), 1);
    // The bars are fully in, as the death sequence leaves them; nothing but the return is to take
    // them out.
    bars.SetLetterboxLevel(1.0f);
    if (c.byCall) {
      fader.SetFadeLevel(1.0f);
      // By call the return runs straight through to playing, with no update between, because the
      // picture is black and there is no fade to wait for.
      gmMetaGame::SetCurrentState(8);
    } else {
      Episode().SetMissionStatus(2);
      EXPECT_EQ(Run(2), (std::vector<int>{2, 8}));
      EXPECT_EQ(fader.GetFadeTarget(), 1.0f) << "fading to black";
      // Held at the gate while the fade to black runs (0.2 s: six frames and the one that ends it).
      int held = 0;
      // The meta game updates before the fader, so it sees the end of the fade only on the next
      // update. The limit of 20 keeps the loop from running forever if the fade never ends.
      while (fader.GetFadeDuration() != 0.0f && held < 20) {
        EXPECT_EQ(Run(1), (std::vector<int>{8})) << "frame " << held;
        fader.Update(frame);
        bars.Update(frame);
        ++held;
      }
      EXPECT_GE(held, 6);
      EXPECT_EQ(fader.GetFadeLevel(), 1.0f) << "black when the return begins";
      EXPECT_EQ(Run(2), (std::vector<int>{0, 1}));
    }
    EXPECT_EQ(gmMetaGame::GetCurrentState(), 1);
    EXPECT_EQ(Episode().GetMissionStatus(), 0);
    // The fader has not been updated since the return, so the fade in has been set up but not
    // begun: level 1, target 0, half a second.
    EXPECT_EQ(fader.GetFadeLevel(), 1.0f) << "the fade in starts from black";
    EXPECT_EQ(fader.GetFadeTarget(), 0.0f);
    EXPECT_EQ(fader.GetFadeDuration(), 0.5f);
    EXPECT_EQ(bars.GetTargetTopEdge(), 0.0f) << "the bars go out";
    // Thirty frames are one second, twice the length of the fade in, with the meta game running
    // alongside to show that it stays in play.
    for (int i = 0; i < 30; ++i) {
      fader.Update(frame);
      bars.Update(frame);
      gmMetaGame::Update(frame);
    }
    EXPECT_EQ(fader.GetFadeLevel(), 0.0f) << "clear within a second";
    EXPECT_FALSE(fader.IsActive());
    EXPECT_EQ(bars.GetTopEdge(), 0.0f);
    EXPECT_EQ(gmMetaGame::GetCurrentState(), 1) << "playing on";
  }
}

TEST_F(MetaGame, LosingWithTheLostScreen) {
  // With this setting on, a loss goes from the mission's end straight to 0 and not through the
  // warp gate.
  Configure("restoreVitrionOnDeathMenu", "true");
  Episode().SetEpisode(2);
  Heliant().SetHeliant(0);
  gmMetaGame::SynchroniseLastSave();
  Progress().UnlockGizmite(4);
  Run(1);
  Episode().SetMissionStatus(2);
  calls.clear();
  // The Gizmite unlocked after the snapshot is still there afterwards, so nothing has been
  // restored on this way.
  EXPECT_EQ(Run(2), (std::vector<int>{2, 0}));
  // (The lost screen over the level, the pad stopped and the fade are shown in a game: the game executor's tests.)
  EXPECT_EQ(Progress().GetUnlockedGizmites(), 4u) << "the lost screen restores on retry";
}

TEST_F(MetaGame, LosingTheFinalEpisodeGoesBackToTheMainMenu) {
  tsUISoundsHeard sounds;
  Episode().SetEpisode(7);
  gmMusicManager& music = EpisodeMusic(7);
  gmMetaGame::SynchroniseLastSave();
  Progress().UnlockGizmite(4);
  Run(1);
  Episode().SetMissionStatus(2);
  calls.clear();
  EXPECT_EQ(music.m_holdFrames, 20) << "held as play started";
  // In the final episode a loss goes by way of 5, not 8: the snapshot is restored, the front end
  // is given its next screen, and there is no return to a warp gate.
  EXPECT_EQ(Run(3), (std::vector<int>{2, 5, 0}));
  EXPECT_EQ(music.m_holdFrames, 50) << "the final episode's end holds the music";
  EXPECT_EQ(Progress().GetUnlockedGizmites(), 0u);
  EXPECT_EQ(MetaGameFrontEnd::nextScreen, "MainMenuRing");
}

TEST_F(MetaGame, CompletingTheFinalEpisodePlaysCreditsAndTheBonusWhenAllAreFound) {
  // The sample disc places three Gizmites. Finding all three earns the bonus movie, two do not.
  for (const int found : {3, 2}) {
    SCOPED_TRACE(found);
    // The turn before ended in the intro's state, 7, so play is started again before the progress
    // is cleared.
    gmMetaGame::SetCurrentState(0);
    Progress().ClearData();
    MetaGameFrontEnd::Reset();
    Episode().SetEpisode(7);
    for (int i = 0; i < found; ++i) Progress().IncrementNumberOfGizmitesFound(i, 0);
    EXPECT_EQ(gmMetaGame::GetStaticData()->GetTotalNumberOfGizmitesPlaced(), 3);
    Episode().SetMissionStatus(3);
    EXPECT_TRUE(Progress().IsEpisodeCompleted(7));
    calls.clear();
    // Shows that completing the episode does not save by itself, which gives the check of the
    // autosave below its meaning.
    EXPECT_NE(gmMetaGame::GetLastSavedProgressData()->GetTotalNumberOfGizmitesFound(), found) << "not saved yet";
    tsUISoundsHeard sounds;
    // Listening starts just before the updates, so only the movies of this ending are in the list.
    MovieEvents movies;
    // With no movie pending, the credits (3) and the bonus (4) do not each take an update: 4 is
    // passed within one and never seen in the list.
    EXPECT_EQ(Run(3), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(movies.heard, found == 3 ? (std::vector<std::string>{"FMV_Credits", "FMV_Bonus"})
                                       : (std::vector<std::string>{"FMV_Credits"}));
    EXPECT_TRUE(MetaGameFrontEnd::runIntro);
    EXPECT_TRUE(MetaGameFrontEnd::savedBeforeIntro) << "the autosave comes before the intro";
    EXPECT_EQ(gmMetaGame::GetLastSavedProgressData()->GetTotalNumberOfGizmitesFound(), found);
    EXPECT_TRUE(tsUISoundsHeard::MusicClosed()) << "the music suspended for the intro";
  }
}

TEST_F(MetaGame, MoviesHoldTheBonusAndTheIntro) {
  Episode().SetEpisode(7);
  // All three are found, so the bonus is due and would follow the credits at once if no movie were
  // pending.
  for (int i = 0; i < 3; ++i) Progress().IncrementNumberOfGizmitesFound(0, 0);
  gmCutSceneSystemTesting::SetMoviePending(true);
  // Entering the credits by call moves on to the bonus state straight away, and there it waits for
  // as long as a movie is pending.
  gmMetaGame::SetCurrentState(3);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), 4) << "the bonus waits for the credits' movie";
  EXPECT_EQ(Run(2), (std::vector<int>{4, 4}));
  // The pending flag lives outside the fixture and TearDown does not clear it, so the test has to.
  // One update is then enough to reach the intro.
  gmCutSceneSystemTesting::SetMoviePending(false);
  EXPECT_EQ(Run(1), (std::vector<int>{7}));
  EXPECT_TRUE(MetaGameFrontEnd::runIntro);
}

TEST_F(MetaGame, ACutSceneHoldsTheMissionsEndAndAWarpOutGoesToTheHub) {
  Run(1);
  // The mission is completed, but while the cut scene is active the state stays at 1 and the end
  // is not acted on.
  Episode().SetMissionStatus(3);
  gmCutSceneSystem::SetCutSceneActive(true);
  EXPECT_EQ(Run(2), (std::vector<int>{1, 1}));
  gmCutSceneSystem::SetCutSceneActive(false);
  // The held status is replaced before any update sees it, so only the warp out (4) takes effect:
  // back to 0 without passing the mission's end.
  Episode().SetMissionStatus(4);
  calls.clear();
  EXPECT_EQ(Run(1), (std::vector<int>{0}));
  // (The game's hub visit that follows is shown by the game executor's tests.)
  const float played = gmMetaGame::GetStatistics()->GetPlayTime();
  EXPECT_GT(played, 0.0f) << "the statistics count while playing";
}

TEST_F(MetaGame, EnteringStatesByCall) {
  Heliant().SetHeliant(2);
  Heliant().DecrementVitrionLevel(100.0f);
  // Entered by call, 0 runs on to 1 within the call and refills the gauge, which was down to 50 of
  // 150. Through Run, the same step takes an update of its own.
  gmMetaGame::SetCurrentState(0);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), 1);
  EXPECT_EQ(Heliant().GetVitrionLevel(), 150.0f) << "refilled";
  EXPECT_FALSE(g_gmResetIncidentals) << "only the update resets the incidentals";
  Episode().SetMissionStatus(2);
  Episode().SetEpisode(2);
  // By call the mission's end leads to 5 even in episode 2, where a loss met by the update goes on
  // to the last warp gate.
  gmMetaGame::SetCurrentState(2);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), 5) << "the snapshot restored, back to the main menu";
  tsUISoundsHeard sounds;
  gmMusicManager& music = EpisodeMusic(2);
  // As in the loss test, the track must not already be the expected one.
  ASSERT_NE(music.GetCurrentTrack(), 1);
  // The last gate is in episode 5 while the current episode is 2, so the music has to follow the
  // gate's episode and its alternative flag.
  Progress().SetLastWarpGateUsed(5, 0, true);
  Progress().SetUseAlternativeEpisodeDirectory(5, true);
  calls.clear();
  gmMetaGame::SetCurrentState(8);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), 1);
  EXPECT_EQ(music.GetCurrentTrack(), 1) << "episode 5's alternative music";
}

TEST_F(MetaGame, ExitAndResetEpisode) {
  gmMetaGame::SetGameMode(3);
  Run(1);
  // Leaving an episode drops the game mode and goes back to 0 without starting play.
  gmMetaGame::ExitEpisode();
  EXPECT_EQ(gmMetaGame::GetGameMode(), 0u);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), 0);
  Episode().RegisterObjective(0);
  // With true the episode is cleared and play begins again at once. With false, below, it is only
  // cleared, and the status stays at -1, no mission.
  gmMetaGame::ResetEpisode(true);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), 1);
  EXPECT_EQ(Episode().GetMissionStatus(), 0);
  EXPECT_EQ(Episode().GetOpenObjectives(0), 0);
  // (The HUD and the letterbox of the restart are shown in a game: the game executor's tests.)
  gmMetaGame::ResetEpisode(false);
  EXPECT_EQ(Episode().GetMissionStatus(), -1);
}

TEST_F(MetaGame, TheEpisodeDirectory) {
  EXPECT_EQ(Episode().GetEpisodeDirectoryName(), "Levels/Sample/");
  Episode().SetEpisode(2);
  // The alternative flag belongs to an episode, and here it only adds "Alternative/" to that
  // episode's directory.
  Progress().SetUseAlternativeEpisodeDirectory(2, true);
  EXPECT_EQ(Episode().GetEpisodeDirectoryName(), "Levels/Sample/Alternative/");
  // A running front end takes precedence over the episode and its alternative.
  MetaGameFrontEnd::running = true;
  EXPECT_EQ(Episode().GetEpisodeDirectoryName(), "UserInterface//UIData//PreGame//");
  MetaGameFrontEnd::running = false;
  // -1 is accepted as no episode, whereas 9 is fatal (see the death test below).
  Episode().SetEpisode(-1);
  EXPECT_EQ(Episode().GetEpisodeDirectoryName(), "UserInterface//UIData//PreGame//") << "no record";
  // Kept for the end, because the configured directory wins over both the front end and the
  // missing record from here on.
  Configure("levelDirectory", "Levels/Elsewhere/");
  EXPECT_EQ(Episode().GetEpisodeDirectoryName(), "Levels/Elsewhere/");
  MetaGameFrontEnd::running = true;
  EXPECT_EQ(Episode().GetEpisodeDirectoryName(), "Levels/Elsewhere/");
}

TEST_F(MetaGame, TheSoundLayersHooks) {
  // A reference to the sound layer's own table, not a copy, so the checks after Shutdown see the
  // hooks being taken away.
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  ASSERT_NE(hooks.getEngineCharacter, nullptr);
  EXPECT_EQ(hooks.getEngineCharacter(), -1);
  // The sound layer numbers the engines differently from the characters: character 0 has engine 1,
  // character 1 has engine 0, and 2 stays 2. Without a character the answer is -1.
  const int engine[] = {1, 0, 2};
  for (unsigned short heliant = 0; heliant < 3; ++heliant) {
    Heliant().SetHeliant(heliant);
    EXPECT_EQ(hooks.getEngineCharacter(), engine[heliant]);
  }
  Episode().SetEpisode(2);
  EXPECT_EQ(hooks.getCurrentEpisode(), 2);
  EXPECT_EQ(hooks.getEpisodeDirectoryName(), "Levels/Sample/");
  Run(1);
  EXPECT_EQ(hooks.getMetaGameState(), 1);
  EXPECT_EQ(hooks.getMissionStatus(), 0);
  Progress().SetLastWarpGateUsed(2, 1, true);
  EXPECT_EQ(hooks.getWarpGateMusicTrack(), 2);
  // The hooks answer false for an episode outside the table, although the progress data's own
  // IsEpisodeCompleted is fatal for -1. The hook has to check the range before asking.
  EXPECT_FALSE(hooks.isEpisodeCompleted(-1));
  EXPECT_FALSE(hooks.usesAlternativeDirectory(9));
  Progress().SetUseAlternativeEpisodeDirectory(5, true);
  EXPECT_TRUE(hooks.usesAlternativeDirectory(5));
  EXPECT_EQ(hooks.getCharacterToneLibrary(), "");
  // Filled beforehand, so that the empty name below is known to have been written by the hook.
  qorString name = "x";
  // The result tells whether the slot holds a Gizmite, not whether it has a library: slot 0 gives
  // true with an empty name. The empty slot 1 gives false, and so does slot 4, which does not
  // exist.
  EXPECT_TRUE(hooks.getAttachedGizmiteToneLibrary(0, name)) << "Gizmite 1 is linked";
  EXPECT_EQ(name, "");
  EXPECT_FALSE(hooks.getAttachedGizmiteToneLibrary(1, name));
  EXPECT_FALSE(hooks.getAttachedGizmiteToneLibrary(4, name));
  // TearDown shuts the meta game down a second time after this, so Shutdown has to allow being
  // called twice.
  gmMetaGame::Shutdown();
  EXPECT_EQ(hooks.getEngineCharacter, nullptr);
  EXPECT_EQ(hooks.getMetaGameState, nullptr);
}

using MetaGameDeathTest = MetaGame;

TEST_F(MetaGameDeathTest, ALevelDirectoryLeavingTheDataRootIsFatalNamingItsKey) {
  // One path climbs out at its start, the other only in its middle: "Levels/../../" goes down one
  // level and up two.
  for (const char* directory : {"../Levels/Sample/", "Levels/../../Sample/"}) {
    SCOPED_TRACE(directory);
    Configure("levelDirectory", directory);
    EXPECT_DEATH(Episode().GetEpisodeDirectoryName(), "of \"levelDirectory\" leaves the data root");
    // Configure starts the configuration again on the next turn, so it has to be shut down here.
    // The death itself happened in a child process and left this one as it was.
    utGameConfig::Shutdown();
  }
}

TEST_F(MetaGameDeathTest, IndicesOutsideTheirTablesAreFatalNamingTheCall) {
  // Most indices are the first one past their table, such as state 9 or creature 512. The
  // character 65535 comes from attaching a Gizmite before any character is chosen, as Startup
  // leaves it.
  const struct {
    const char* report;
    void (*call)();
  } cases[] = {
      {"SetCurrentState: state -1", [] { gmMetaGame::SetCurrentState(-1); }},
      {"SetCurrentState: state 9", [] { gmMetaGame::SetCurrentState(9); }},
      {"SetEpisode: episode 9", [] { gmMetaGame::GetEpisodeData()->SetEpisode(9); }},
      {"IsEpisodeCompleted: episode -1", [] { gmMetaGame::GetProgressData()->IsEpisodeCompleted(-1); }},
      {"SetWarpGateState: warp gate 16", [] { gmMetaGame::GetProgressData()->SetWarpGateState(0, 16, 2); }},
      {"UnlockWarpGate: gate that does not exist 3",
       [] {
         gmMetaGame::GetProgressData()->SetWarpGateState(1, 3, 0);
         gmMetaGame::GetProgressData()->UnlockWarpGate(1, 3);
       }},
      {"SetCreatureDead: creature 512", [] { gmMetaGame::GetProgressData()->SetCreatureDead(512); }},
      {"GetAttachedGizmite: Gizmite slot 4",
       [] { gmMetaGame::GetEpisodeData()->GetHeliantData()->GetAttachedGizmite(4); }},
      {"AttachGizmite: character 65535", [] { gmMetaGame::GetEpisodeData()->GetHeliantData()->AttachGizmite(0, 2); }},
      {"SetHeliant: character 3", [] { gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(3); }},
      {"RegisterObjective: objective kind 2", [] { gmMetaGame::GetEpisodeData()->RegisterObjective(2); }},
  };
  // Each call runs in a child process of its own, so the gate set to 0 in one case does not reach
  // the next. The report has to name the call and the index, and the exit code has to be 1.
  for (const auto& c : cases) EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), c.report) << c.report;
}

}  // namespace
