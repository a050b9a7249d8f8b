/*
 * Runs the music manager against style files written to a test disc and checks its layers, track
 * changes, pauses, stings and reactions to threats. Start writes the file, sets the directory
 * hook, starts the event store and initialises the manager, then spends one update, which later
 * timings have to count. In Manual mode the tests ask for layers with Switch; in Auto the manager
 * picks them itself, guided by the style's floor and the creatures that the hooks hand out. Update
 * steps only the manager, while the zone test steps the whole level with level.Frames.
 */
#include "sound/game/GM_MusicManager.h"

#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "sound/game/GM_Stream.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "tests/sound/TS_SoundLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kManual = gmMusicManager::Manual;
constexpr int kAuto = gmMusicManager::Auto;
constexpr int kEpisode = 1;

std::string MusicSounds() {
  return tsSoundListFile({{"Test_MusicSting", 1.0f, 1.0f, 1.0f, 1.0f, 4, {"Sting"}}});
}

// Name, crossfade time in seconds, whether the track has layers, and volume.
const tsMusicTrackData kLayers = {"Layers", 2.0f, true, 0.8f};
const tsMusicTrackData kPlain = {"Plain", 1.0f, false, 0.5f};

qorString LevelDirectory() {
  return tsSoundLevel::kDirectory;
}

class Music : public ::testing::Test {
 protected:
  // The level's style, read for `state` (an episode unless 0 or -1), and the first update, which starts the
  // stream.
  void Start(const std::string& style, int state = kEpisode, const char* directory = tsSoundLevel::kDirectory) {
    level.Start(MusicSounds());
    level.game.sound.disc.Write(std::string(directory) + "musicstyle.txt", style);
    gmSoundSystem3::Hooks().getEpisodeDirectoryName = &LevelDirectory;
    // The style file and the hook must be in place before Initialise reads the style, and the
    // event store must be up before the manager waits on its track events.
    gmEventSystem::Startup();
    music = gmMusicManager::Instance();
    ASSERT_NE(music, nullptr);
    music->Initialise(state);
    Update();
  }
  void TearDown() override {
    // The manager goes before the store, so that it lets go of its events while they still exist.
    if (gmMusicManager::Instance()) gmMusicManager::Instance()->Uninitialise();
    gmEventSystem::Shutdown();
  }
  void Update(float dt = 0.5f, int count = 1) {
    for (int i = 0; i < count; ++i) {
      gmSoundSystem3::BeginFrame();
      music->Update(dt);
      gmSoundSystem3::EndFrame();
    }
  }
  // Every loudness the frame packets sent to a stream channel, as the driver's left and right volumes.
  std::vector<int> ChannelVolumesSent() const {
    std::vector<int> volumes;
    for (const std::vector<tsSoundRecord>& packet : level.game.driver.records)
      for (const tsSoundRecord& record : packet)
        if (record.tag == auDriverFormat::Tag_StreamChannelLoudness && record.values.size() >= 3) {
          volumes.push_back(record.values[1]);
          volumes.push_back(record.values[2]);
        }
    return volumes;
  }

  tsSoundLevel level;
  gmMusicManager* music = nullptr;
};

TEST_F(Music, AnEpisodeOpensItsFirstTrackAtTheStartLayer) {
  Start(tsMusicStyleFile(kManual, 1, 0, {kLayers, kPlain}));
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->GetMusicMode(), gmMusicManager::Manual) << "the file's mode";
  EXPECT_EQ(music->GetTrackCount(), 2);
  EXPECT_EQ(music->GetTrack(1).name, "Plain");
  EXPECT_FALSE(music->GetTrack(1).interactive);
  // The file's 1 counts from 0, so it means the second layer: Level_2, kept as 2.
  EXPECT_EQ(music->GetStartIntensity(), 2) << "stored as a layer index";
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_2);
  // Each layer has two channels, so the second layer sounds on 2 and 3. A layer plays at 0.9 of
  // its track's volume, here 0.9 * 0.8 = 0.72, while a plain track plays at its bare volume.
  for (int channel = 0; channel < gmMusicManager::kChannelCount; ++channel)
    EXPECT_FLOAT_EQ(music->GetChannelLoudness(channel), channel == 2 || channel == 3 ? 0.9f * 0.8f : 0.0f) << channel;
}

TEST_F(Music, WithoutAStyleNothingIsEverReady) {
  // The file goes to Elsewhere/ while the hook still names the level's directory, so the manager
  // finds no style to read.
  Start("", kEpisode, "Elsewhere/");
  EXPECT_FALSE(music->IsReady());
  EXPECT_FALSE(music->IsPlaying());
  music->Switch(gmMusicManager::Level_3, 1.0f);
  music->SwitchToTrack(1);
  Update();
  EXPECT_FALSE(music->IsLayerFading());
  EXPECT_FALSE(music->IsTrackChangePending());
}

TEST_F(Music, AManualRequestDuringAFadeWaitsAndAnAutomaticOneIsDropped) {
  Start(tsMusicStyleFile(kManual, 0, 0, {kLayers}));
  music->Switch(gmMusicManager::Level_2, 1.0f);
  EXPECT_TRUE(music->IsLayerFading());
  music->Switch(gmMusicManager::Level_3, 1.0f);
  // Replaces the queued Level_3. A negative time asks for the track's own crossfade, 2.0 s for
  // this track.
  music->Switch(gmMusicManager::Level_4, -1.0f);
  EXPECT_EQ(music->GetQueuedLevel(), gmMusicManager::Level_4) << "the last request wins";
  // Two updates of 0.5 s end the 1.0 s fade, and the update that ends it also starts the queued
  // one.
  Update(0.5f, 2);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_2);
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Level_4) << "started when the first fade ended";
  EXPECT_FLOAT_EQ(music->GetFadeDuration(), 2.0f) << "the track's crossfade time";
  EXPECT_EQ(music->GetQueuedLevel(), gmMusicManager::kNoQueuedLevel);

  music->SetMusicMode(gmMusicManager::Auto);
  music->Switch(gmMusicManager::Level_1, 1.0f);
  EXPECT_EQ(music->GetQueuedLevel(), gmMusicManager::kNoQueuedLevel) << "dropped in Auto";
}

TEST_F(Music, APlainTrackIgnoresLayerChanges) {
  Start(tsMusicStyleFile(kAuto, 0, 2, {kPlain}));
  music->Switch(gmMusicManager::Level_3, 1.0f);
  Update(0.5f, 10);
  EXPECT_FALSE(music->IsLayerFading());
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_1);
  EXPECT_FLOAT_EQ(music->GetChannelLoudness(0), 0.5f);
  EXPECT_FLOAT_EQ(music->GetChannelLoudness(2), 0.0f) << "the automatic control does not run either";
}

TEST_F(Music, AFloorOfOneKeepsTheAutomaticLevelAtFourOrAbove) {
  Start(tsMusicStyleFile(kAuto, 0, 1, {kLayers}));
  EXPECT_EQ(music->GetMinIntensity(), 2);
  Update(0.5f, 40);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_3);
  EXPECT_FALSE(music->IsLayerFading());
}

// Episode 1's top layer drops to the second, not the first, and slowly.
TEST_F(Music, TheTopLayerDropsToTheSecondOverFiveSecondsInEpisodeOne) {
  tsSoundGame::episode = 1;
  Start(tsMusicStyleFile(kAuto, 3, 0, {kLayers}));
  ASSERT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_4);
  // Start's update and these four make 2.5 s; the next one reaches 3.0 s and starts the drop.
  Update(0.5f, 4);
  EXPECT_FALSE(music->IsLayerFading()) << "no drop before 3 s without threats (the start's update counts)";
  Update(0.5f, 1);
  EXPECT_TRUE(music->IsLayerFading());
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Level_2);
  EXPECT_FLOAT_EQ(music->GetFadeDuration(), 5.0f);
}

TEST_F(Music, ATrackChangeFadesOutCutsAndFadesIn) {
  Start(tsMusicStyleFile(kManual, 0, 0, {kLayers, kPlain}));
  // 0 is the track already playing, and -1 and 2 lie outside the two tracks of the file.
  for (int ignored : {0, -1, 2}) {
    music->SwitchToTrack(ignored);
    EXPECT_FALSE(music->IsTrackChangePending()) << ignored;
  }
  music->SwitchToTrack(1);
  ASSERT_TRUE(music->IsTrackChangePending());
  int cut = 0;
  // Two seconds are 16 updates of 0.125 s, and the cut follows on the 17th. The limit of 40 makes
  // a change that never comes fail the check below instead of looping for ever.
  for (int update = 1; update <= 40 && cut == 0; ++update) {
    Update(0.125f);
    if (music->GetCurrentTrack() == 1) cut = update;
  }
  EXPECT_EQ(cut, 17) << "after 2.0 s of fading out";
  EXPECT_FLOAT_EQ(music->GetChannelLoudness(0), 0.0f);
  Update(0.125f, 6);
  EXPECT_FLOAT_EQ(music->GetChannelLoudness(0), 0.0f) << "held for 6 updates after the cut";
  Update(0.125f, 17);
  EXPECT_FALSE(music->IsTrackChangePending());
  EXPECT_NEAR(music->GetChannelLoudness(0), 0.5f, 0.04f) << "faded in to the plain track's volume";
}

TEST_F(Music, TheIntroCutsItsTrackAfterAFifthOfASecond) {
  // The intro reads its style from a directory of its own, so the file is written there and not
  // where the hook points.
  Start(tsMusicStyleFile(kManual, 0, 0, {kPlain, kLayers}), gmMusicManager::kIntroState,
        gmMusicManager::c_introDirectory);
  ASSERT_TRUE(music->IsPlaying());
  music->SwitchToTrack(1);
  // 0.125 s is short of the 0.2 s and 0.25 s is past it, so the cut falls on the second update.
  Update(0.125f);
  EXPECT_EQ(music->GetCurrentTrack(), 0);
  Update(0.125f);
  EXPECT_EQ(music->GetCurrentTrack(), 1);
}

TEST_F(Music, ADelayedPauseTakesEffectOnItsLastFrame) {
  Start(tsMusicStyleFile(kManual, 0, 0, {kLayers}));
  music->PauseMusic(true, gmMusicManager::PauseType_Both, 30);
  Update(1.0f / 60.0f, 29);
  EXPECT_FALSE(music->IsPaused());
  Update(1.0f / 60.0f);
  EXPECT_TRUE(music->IsPaused());
  music->PauseMusic(false, gmMusicManager::PauseType_Both, -1);
  EXPECT_FALSE(music->IsPaused());
  EXPECT_FLOAT_EQ(music->GetChannelLoudness(0), 0.9f * 0.8f) << "the recorded loudness is kept through a pause";
}

// Fades whose steps overshoot (a short fade in long frames, the old layer's fast fall) never send a channel
// loudness outside 0 to 1.
TEST_F(Music, LayerFadesKeepEveryLoudnessWithinRange) {
  Start(tsMusicStyleFile(kManual, 3, 0, {{"Layers", 2.0f, true, 1.0f}}));
  music->Switch(gmMusicManager::Level_1, 1.0f);
  // Steps of 0.3 s run past the end of the 1.0 s fade, reaching 1.2 s, and the 0.1 s fade after it
  // is overrun five times by a single 0.5 s frame.
  Update(0.3f, 5);
  music->Switch(gmMusicManager::Level_3, 0.1f);
  Update(0.5f, 2);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_3);
  const std::vector<int> volumes = ChannelVolumesSent();
  ASSERT_FALSE(volumes.empty());
  const int fullScale = *std::max_element(volumes.begin(), volumes.end());
  for (int volume : volumes) EXPECT_GE(volume, 0);
  EXPECT_LE(fullScale, 0x7FFF);
}

TEST_F(Music, AStingDucksTheMusicAndTheEffectsUntilItEnds) {
  // Static, so that the lambdas below can use it without a capture. Option 1 stands for the
  // effects volume, and any other option reads as 1.0.
  static float s_effects = 0.8f;
  Start(tsMusicStyleFile(kManual, 0, 0, {kLayers}));
  gmSoundSystem3::Hooks().getVolumeOption = [](int option) { return option == 1 ? s_effects : 1.0f; };
  gmSoundSystem3::Hooks().setVolumeOption = [](int option, float value) {
    if (option == 1) s_effects = value;
  };
  gmSoundSystem3::BeginFrame();
  music->PlaySting(gmSoundID_Test_MusicSting, true);
  gmSoundSystem3::EndFrame();
  EXPECT_TRUE(music->IsStingPlaying());
  EXPECT_FLOAT_EQ(music->GetTemporaryScale(), 0.4f);
  EXPECT_FLOAT_EQ(s_effects, 0.8f * 0.4f);
  // Ignored, because the first sting is still playing; a second duck would start from the lowered
  // 0.32 and not from 0.8.
  music->PlaySting(gmSoundID_Test_MusicSting, true);  // one at a time
  gmSoundSystem3::BeginFrame();
  music->StopSting(false);
  gmSoundSystem3::EndFrame();
  EXPECT_FALSE(music->IsStingPlaying());
  EXPECT_FLOAT_EQ(music->GetTemporaryScale(), 1.0f);
  EXPECT_FLOAT_EQ(s_effects, 0.8f);
}

TEST_F(Music, NamedEventsStepThroughTheTracks) {
  Start(tsMusicStyleFile(kManual, 0, 0, {kLayers, kPlain}));
  // The manager already waits on this name, and registering it again returns the same event, so
  // the trigger reaches it.
  gmEventSystem::RegisterEvent(gmMusicManager::c_nextTrackEventName)->Trigger();
  EXPECT_TRUE(music->IsTrackChangePending());
  Update(0.5f, 6);
  EXPECT_EQ(music->GetCurrentTrack(), 1);
  Update(0.5f, 12);
  gmEventSystem::RegisterEvent(gmMusicManager::c_previousTrackEventName)->Trigger();
  Update(0.5f, 6);
  EXPECT_EQ(music->GetCurrentTrack(), 0);
}

TEST_F(Music, ASilenceZoneSilencesTheMusicUntilTheListenerLeaves) {
  Start(tsMusicStyleFile(kAuto, 1, 0, {kLayers}));
  tsSoundZoneData quiet;
  quiet.position = {50, 0, 0};
  quiet.radii = {5, 5, 5};
  quiet.type = gmSoundZone_PS2::ZoneType_MusicSilence;
  level.Load({quiet}, {});
  level.PlaceListener({50, 0, 0});
  level.Frames(1);
  EXPECT_EQ(music->GetMusicMode(), gmMusicManager::Manual);
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Silence);
  EXPECT_FLOAT_EQ(music->GetFadeDuration(), 3.0f);
  level.Frames(200);
  // Leaving gives control back to Auto, which heads for Level_1 and not for the file's starting
  // Level_2.
  level.PlaceListener({0, 0, 0});
  level.Frames(1);
  EXPECT_EQ(music->GetMusicMode(), gmMusicManager::Auto);
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Level_1);
}

// The automatic control over the threat scan: the creatures the game hands out, the player and view 0.
struct Threat {
  mlVector3D position;
  unsigned int status = 4;
  std::uint64_t aiStateFlags = 0;
  bool seesPlayer = false;
  bool visibleThreat = false;
};
std::vector<Threat> s_threats;
int s_lineOfSightTests = 0;

bool NextThreat(void*& cursor, gmSoundHearer& hearer) {
  // The cursor is a plain index stored in a pointer and is not dereferenced here; null means the
  // first creature.
  const std::size_t index = reinterpret_cast<std::size_t>(cursor);
  if (index >= s_threats.size()) return false;
  const Threat& threat = s_threats[index];
  hearer = gmSoundHearer();
  hearer.creature = &s_threats[index];
  hearer.status = threat.status;
  hearer.aiStateFlags = threat.aiStateFlags;
  hearer.position = threat.position;
  hearer.knowledgeModel = &s_threats[index];
  hearer.knowledgeStateFlags = threat.visibleThreat ? 1u : 0u;
  // The hooked player stands at the origin, so the creature's distance from it is the length of
  // its position.
  hearer.opponentDistanceSquared = threat.position.MagnitudeSquared();
  hearer.seesPlayer = threat.seesPlayer;
  cursor = reinterpret_cast<void*>(index + 1);
  return true;
}

// Clears what an earlier test left in the globals. The tests call it before Start, so that Start's
// own update already has these hooks.
void HookThreatScan() {
  s_threats.clear();
  s_lineOfSightTests = 0;
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.nextSoundHearer = &NextThreat;
  hooks.getMusicPlayer = [](mlVector3D& position, float& speed, float& rangeScale) {
    position = mlVector3DZero;
    speed = 0.0f;
    rangeScale = 1.0f;
    return true;
  };
  // View 0 looks along +X with a 60 degree field: a creature east of the player is behind the camera.
  hooks.getViewCamera = [](mlVector3D& row, float& fieldOfView) {
    row = mlVectorX;
    fieldOfView = 60.0f;
    return true;
  };
}

TEST_F(Music, ThreatsAroundThePlayerRaiseTheLayers) {
  HookThreatScan();
  Start(tsMusicStyleFile(kAuto, 0, 0, {{"Layers", 0.5f, true, 0.8f}}));
  s_threats.push_back({mlVector3D(-50, 0, 0), 4, 0, true, false});  // sees the player
  Update(0.5f, 2);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_2);
  s_threats.push_back({mlVector3D(-5, 0, 0), 4, 0, false, true});  // close by: a visible threat
  Update(0.5f, 2);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_3);
  s_threats.push_back({mlVector3D(0, 300, 0), 4, 0x20, false, false});  // far off, but alarmed
  Update(0.5f, 2);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_4);
  // The first creature is ruled out by the 8 in its status, the second by the 0x2000 in its flags,
  // although one is alarmed and the other sees the player.
  s_threats = {{mlVector3D(0, 60, 0), 4 | 8, 0x20, false, false}, {mlVector3D(0, 60, 0), 4, 0x2000, true, false}};
  Update(0.5f, 5);
  EXPECT_EQ(music->GetCurrentLevel(), gmMusicManager::Level_4) << "dropping waits 3 s";
  Update(0.5f, 1);
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Level_1) << "inactive and ignored creatures count for nothing";
}

// A known threat out of view is found by one line-of-sight test every 21 updates.
TEST_F(Music, AThreatOutOfViewIsFoundByALineOfSightTest) {
  HookThreatScan();
  gmSoundSystem3::Hooks().getCreaturePosition = [](void* creature, mlVector3D& position) {
    position = static_cast<Threat*>(creature)->position;
    return true;
  };
  // Creature and player both stand at height 0, so the line is clear only if the start was raised
  // by 3 and the end by 6.
  gmSoundSystem3::Hooks().lineOfSight = [](const mlVector3D& from, const mlVector3D& to) {
    ++s_lineOfSightTests;
    return from.z == 3.0f && to.z == 6.0f;
  };
  Start(tsMusicStyleFile(kAuto, 0, 0, {{"Layers", 0.5f, true, 0.8f}}));
  // The creature lies along Y while the view looks along X with a 60 degree field, so it is 90
  // degrees off the axis and out of view.
  s_threats.push_back({mlVector3D(0, 60, 0), 4, 0, false, true});
  // Start's update and these 19 make 20, so the line-of-sight test falls on the next.
  Update(0.5f, 19);
  EXPECT_EQ(s_lineOfSightTests, 0);
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Level_1);
  Update(0.5f, 1);
  EXPECT_EQ(s_lineOfSightTests, 1);
  EXPECT_EQ(music->GetTargetLevel(), gmMusicManager::Level_2);
}

TEST(MusicDeath, AStartLayerOutsideTheFourStopsTheProgramNamingTheFile) {
  // 4 and -1 are the nearest values outside 0 to 3 on either side.
  for (const int start : {4, -1}) {
    EXPECT_EXIT(
        {
          tsSoundLevel level;
          level.Start(MusicSounds());
          level.game.sound.disc.Write("Level/musicstyle.txt", tsMusicStyleFile(kManual, start, 0, {kLayers}));
          gmSoundSystem3::Hooks().getEpisodeDirectoryName = &LevelDirectory;
          gmEventSystem::Startup();
          gmMusicManager::Instance()->Initialise(kEpisode);
        },
        ::testing::ExitedWithCode(1),
        "Bad data in Level/musicstyle.txt at offset [0-9]+: StartIntensity " + std::to_string(start) +
            " outside layers 0..3")
        << start;
  }
}

}  // namespace
