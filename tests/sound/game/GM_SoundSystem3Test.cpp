/*
 * Drives the game's sound system through its public calls and checks what comes out at two ends:
 * the entries that recording hooks append to s_events, and the packets and commands kept by a fake
 * sound driver. The fixture brings the system up with one listener and then empties s_events, so a
 * test sees only the events it causes itself. The hooks read the game state from variables in this
 * file, which a test sets before the call it checks. Event lists are mostly compared whole, so the
 * order of calls is part of what is tested.
 */
#include "sound/game/GM_SoundSystem3.h"

#include "foundation/maths/ML_Transform.h"
#include "sound/game/GM_SoundSystem3_Testing.h"
#include "sound/library/AUX_Utility.h"
#include "sound/library/AU_AudioDeviceExtension_DolbySurroundController.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_Microphone3D_PlayStation2.h"
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"
#include "sound/library/ps2/AU_VoicePlayState_PS2.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What the hooks were called with, in order.
std::vector<std::string> s_events;
// Mode 2 is the plain starting point: the sound mode test expects it to play sounds with neither
// forced mono nor Pro Logic II.
int s_soundMode = 2;
// With 0 an update does not place the listeners; the episode test sets 1 to get that call.
int s_metaGameState = 0;
// With -1 a game pause also pauses the music, while 2 leaves the music alone.
int s_missionStatus = -1;

void Record(const std::string& event) {
  s_events.push_back(event);
}

// Builds hooks that log each call under one number. Bit is a template argument rather than a
// function parameter, so the lambdas can use it without a capture; a capturing lambda could not
// convert to a plain function pointer.
template <unsigned int Bit>
gmSoundSubSystemCalls RecordingCalls() {
  gmSoundSubSystemCalls calls;
  calls.startup = [] { Record("start " + std::to_string(Bit)); };
  calls.shutdown = [] { Record("shut " + std::to_string(Bit)); };
  calls.suspend = [] { Record("suspend " + std::to_string(Bit)); };
  calls.resume = [] { Record("resume " + std::to_string(Bit)); };
  // The time step is dropped, so the tests fix which updates run and in what order, not how long a
  // step is.
  calls.update = [](float) { Record("update " + std::to_string(Bit)); };
  return calls;
}

// The template numbers become the labels in the expected event strings, e.g. music logs as 16, so
// a number changed here must be changed in those strings too.
void RegisterRecordingHooks() {
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_SoundProperties, RecordingCalls<1>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_OneShotPlayer, RecordingCalls<2>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_SoundZones, RecordingCalls<4>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_LoopingPlayer, RecordingCalls<8>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_Music, RecordingCalls<16>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_LevelInfo, RecordingCalls<32>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_EngineSoundData, RecordingCalls<128>());
  gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem_Ambience, RecordingCalls<512>());
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  // The state variables are read at each call, so a test can change them after the hooks are
  // registered.
  hooks.getSoundMode = [] { return s_soundMode; };
  hooks.getMetaGameState = [] { return s_metaGameState; };
  hooks.getMissionStatus = [] { return s_missionStatus; };
  hooks.getEpisodeDirectoryName = [] { return qorString("episode1"); };
  // Only logs the request and moves nothing, so a test that needs the listener elsewhere positions
  // it itself.
  hooks.placeListeners = [](gmSoundSystem3&) { Record("place listeners"); };
  hooks.pauseAllVoices = [](bool pause) { Record(pause ? "pause voices" : "unpause voices"); };
  hooks.loadSoundLevel = [](const qorString& directory, bool) {
    Record("sound level " + std::string(directory.c_str()));
  };
  hooks.loadBatch = [](int batch, bool, bool) { Record("batch " + std::to_string(batch)); };
  hooks.zonesStopUpdating = [](bool stop) { Record(stop ? "zones stop" : "zones go"); };
  hooks.loopingMuteSounds = [](bool mute, int) { Record(mute ? "looping mute" : "looping unmute"); };
  hooks.oneShotMuteSounds = [](bool mute) { Record(mute ? "one-shot mute" : "one-shot unmute"); };
  hooks.musicSetHoldOff = [](int frames) { Record("music hold " + std::to_string(frames)); };
  hooks.musicCloseForEEAccess = [] { Record("music close"); };
  hooks.musicRestoreAfterFMV = [] { Record("music restore"); };
  hooks.musicRestoreTemporaryVolumeChanges = [] { Record("music volumes"); };
  hooks.musicPause = [](bool pause, int, int) { Record(pause ? "music pause" : "music unpause"); };
  hooks.musicUninitialise = [] { Record("music uninitialise"); };
}

class GameSoundSystem : public ::testing::Test {
 protected:
  // The reset comes first so that no state of an earlier test is carried over. The hooks go in
  // before start-up because sub-systems 1, 2, 8 and 16 are already started when SetUp ends.
  void SetUp() override {
    s_events.clear();
    s_soundMode = 2;
    s_metaGameState = 0;
    s_missionStatus = -1;
    gmSoundSystem3_ResetForTesting();
    RegisterRecordingHooks();
    sound.LoadShellModules();
    gmSoundSystem3::Startup(60.0f);
    gmSoundSystem3::PostStartup();
    gmSoundSystem3::BeginFrame();
    gmSoundSystem3::CreateMicrophone(0);
    gmSoundSystem3::EndFrame();
    system = gmSoundSystem3::Instance();
    s_events.clear();
  }
  // Runs before the fixture's members are destroyed, so the reset still has the sound member to
  // work with. It also runs after a test that has already shut the system down.
  void TearDown() override { gmSoundSystem3_ResetForTesting(); }

  // One frame at the 60 Hz given to Startup. While the library is enabled this adds exactly one
  // packet to the driver, which several tests count.
  void Frame() {
    gmSoundSystem3::BeginFrame();
    system->Update(1.0f / 60.0f);
    gmSoundSystem3::EndFrame();
  }
  // The cast is not checked at run time, so it holds only between start-up and shutdown and only
  // for the PlayStation 2 device.
  auAudioDevice_PlayStation2& Device() const {
    return *static_cast<auAudioDevice_PlayStation2*>(gmSoundSystem3::GetAudioDevice());
  }
  auMicrophone3D_PlayStation2& Listener() const {
    return *static_cast<auMicrophone3D_PlayStation2*>(gmSoundSystem3::GetMicrophone(0));
  }
  // The identity rotation keeps the listener facing +X with +Z up, so tests using this can reason
  // about positions alone.
  static mlTransform At(const mlVector3D& position) { return mlTransform(mlQuaternionIdentity, position, 1.0f); }

  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  gmSoundSystem3* system = nullptr;
};

TEST_F(GameSoundSystem, StartupOpensTheArchiveAndPostStartupSetsTheGamesLibrarySettings) {
  EXPECT_EQ(driver.zipCommands, (std::vector<std::string>{"0:sounde.zip:"}));
  EXPECT_FLOAT_EQ(auxUtility::GetFrameRate(), 60.0f);
  EXPECT_TRUE(g_auStrictFraming);
  EXPECT_TRUE(g_auFastSetToneHack);
  EXPECT_TRUE(g_auUsePanningAttenuation);
  EXPECT_FLOAT_EQ(g_auPanningAttenuationCoefficient, 1.8f);
  // 27 is 1 + 2 + 8 + 16, the same four sub-systems that log their shutdown at the end of this
  // test.
  EXPECT_EQ(gmSoundSystem3::GetStartedSubSystems(), 27u);
  ASSERT_NE(gmSoundSystem3::GetMicrophone(0), nullptr);
  EXPECT_TRUE(ts::VectorNear(Listener().GetForward(), mlVectorX, 0.0f));
  EXPECT_TRUE(ts::VectorNear(Listener().GetUp(), mlVectorZ, 0.0f));

  // The rate differs from the one in SetUp, so a start-up that took effect would show as 30 here
  // and as a second archive command.
  gmSoundSystem3::Startup(30.0f);
  EXPECT_EQ(gmSoundSystem3::Instance(), system) << "a second start-up does nothing";
  EXPECT_FLOAT_EQ(auxUtility::GetFrameRate(), 60.0f);
  EXPECT_EQ(driver.zipCommands.size(), 1u);

  // The listener from SetUp is removed before the shutdown, inside a frame just as it was created.
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::DestroyMicrophone(0);
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::Shutdown();
  EXPECT_EQ(gmSoundSystem3::Instance(), nullptr);
  EXPECT_EQ(driver.zipCommands.back(), "1:sounde.zip:");
  // Sub-systems shut down from the highest number to the lowest. No "start" entry comes before
  // them, which also shows that the repeated start-up started nothing.
  EXPECT_EQ(s_events, (std::vector<std::string>{"shut 16", "shut 8", "shut 2", "shut 1"}));
  EXPECT_EQ(gmSoundSystem3::GetStartedSubSystems(), 0u);
}

TEST_F(GameSoundSystem, ActivatingTwiceStartsNothingButAppliesTheSoundMode) {
  // Taken as a baseline, since SetUp may already have caused this driver call; only the one extra
  // call matters.
  const int monoCalls = driver.CallCount(13);
  s_soundMode = 1;
  gmSoundSystem3::ActivateSubSystems(gmSoundSubSystem_FrontEnd);
  EXPECT_TRUE(s_events.empty());
  EXPECT_EQ(driver.CallCount(13), monoCalls + 1);
  EXPECT_TRUE(g_auForceMonoPan);
}

TEST_F(GameSoundSystem, SubSystemsStartStopSuspendAndResumeInTheirOrders) {
  // The sub-systems behind 27 are already running, so only the four missing ones start, in rising
  // order.
  gmSoundSystem3::ActivateSubSystems(gmSoundSubSystem_Level);
  EXPECT_EQ(s_events, (std::vector<std::string>{"start 4", "start 32", "start 128", "start 512"}));
  s_events.clear();
  // Suspending is not the reverse of starting: 512 and 4 go first, then 8, 16 and 2, while 1, 32
  // and 128 log nothing. The voices are unpaused before any of them.
  gmSoundSystem3::SuspendSubSystems(gmSoundSubSystem_Level);
  EXPECT_EQ(s_events, (std::vector<std::string>{"unpause voices", "suspend 512", "suspend 4", "suspend 8", "suspend 16",
                                                "suspend 2"}));
  s_events.clear();
  // The sound level of the current episode and batch 0 are loaded before the first sub-system
  // resumes. Sub-systems 2 and 8 were suspended above but log no resume.
  gmSoundSystem3::ResumeSubSystems(gmSoundSubSystem_Level, true);
  EXPECT_EQ(s_events, (std::vector<std::string>{"unpause voices", "sound level episode1", "batch 0", "resume 16",
                                                "resume 4", "resume 512"}));
  s_events.clear();
  // Takes away exactly the four that the first call added, in reverse order, so the started mask
  // falls back to 27.
  gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_LevelOnly);
  EXPECT_EQ(s_events, (std::vector<std::string>{"shut 512", "shut 128", "shut 32", "shut 4"}));
  EXPECT_EQ(gmSoundSystem3::GetStartedSubSystems(), 27u);
}

TEST_F(GameSoundSystem, UpdateRunsTheRunningSubSystemsAndPlacesListenersDuringAnEpisode) {
  // Sub-system 1 is started but logs no update, and with the meta game state at 0 the listeners
  // are not placed.
  Frame();
  EXPECT_EQ(s_events, (std::vector<std::string>{"update 2", "update 8", "update 16"}));
  s_events.clear();
  s_metaGameState = 1;
  // "music close" is logged by this call itself; the other entries of the next list come from the
  // frame after it.
  system->Pause(gmSoundSystem3::SoundPauseState_Movie);
  Frame();
  EXPECT_EQ(s_events, (std::vector<std::string>{"music close", "place listeners", "update 2", "update 8"}))
      << "no music update while a movie has the disc";
  s_events.clear();
  system->UnPause(gmSoundSystem3::SoundPauseState_Movie);
  EXPECT_EQ(system->GetPauseState(), gmSoundSystem3::SoundPauseState_None);
  EXPECT_EQ(s_events, (std::vector<std::string>{"music restore"}));
}

TEST_F(GameSoundSystem, GamePauseSparesTheMusicOfALostMission) {
  system->Pause(gmSoundSystem3::SoundPauseState_Game);
  EXPECT_EQ(s_events, (std::vector<std::string>{"music volumes", "zones stop", "music pause", "pause voices"}));
  EXPECT_EQ(system->GetPauseState(), gmSoundSystem3::SoundPauseState_Game);
  s_events.clear();
  // The three stopping calls are undone in the order they were made; the music volumes are
  // restored only when pausing.
  system->UnPause(gmSoundSystem3::SoundPauseState_Game);
  EXPECT_EQ(s_events, (std::vector<std::string>{"zones go", "music unpause", "unpause voices"}));
  s_events.clear();
  // Status 2 drops just the music call from the list; zones and voices still stop.
  s_missionStatus = 2;
  system->Pause(gmSoundSystem3::SoundPauseState_Game);
  EXPECT_EQ(s_events, (std::vector<std::string>{"music volumes", "zones stop", "pause voices"}));
}

TEST_F(GameSoundSystem, TimedMuteEndsByItselfInItsLastUpdate) {
  // The length counts updates, not seconds or frames, so the loop needs no BeginFrame or EndFrame.
  // With 5, the mute still holds before the fifth update and is gone after it.
  system->MuteSFX(true, 5);
  EXPECT_EQ(s_events, (std::vector<std::string>{"looping mute", "one-shot mute", "music hold 5"}));
  for (int update = 1; update <= 5; ++update) {
    EXPECT_TRUE(system->IsSFXMuted()) << "before update " << update;
    system->Update(1.0f / 60.0f);
  }
  EXPECT_FALSE(system->IsSFXMuted());
  // Searched for rather than compared as a whole list, because the five updates log entries of
  // their own.
  EXPECT_NE(std::find(s_events.begin(), s_events.end(), "one-shot unmute"), s_events.end());
}

TEST_F(GameSoundSystem, AnOpenMuteReplacesATimedOne) {
  system->MuteSFX(true, 50);
  system->MuteSFX(true, -1);
  EXPECT_EQ(s_events, (std::vector<std::string>{"looping mute", "one-shot mute", "music hold 50"}))
      << "the second mute only replaces the count";
  // 100 updates are twice the replaced count of 50, so a count left over from the first mute would
  // have run out in this loop.
  for (int update = 0; update < 100; ++update) system->Update(1.0f / 60.0f);
  EXPECT_TRUE(system->IsSFXMuted());
  s_events.clear();
  system->MuteSFX(false, -1);
  system->MuteSFX(false, -1);
  EXPECT_FALSE(system->IsSFXMuted());
  EXPECT_EQ(std::count(s_events.begin(), s_events.end(), "one-shot unmute"), 2) << "unmuting is never skipped";
}

TEST_F(GameSoundSystem, DisableWarblixSkipsWholeFramesAndKeepsTheGameSideState) {
  Frame();
  // Earlier frames have already sent packets, so the checks below count from here.
  const std::size_t before = driver.packets.size();
  // As the sound zones do it: from inside the update, after its count-down.
  gmSoundSystem3::BeginFrame();
  system->Update(1.0f / 60.0f);
  // Coming after the update, the count of 3 is not touched by this frame and covers the three that
  // follow.
  system->DisableWarblix(3);
  gmSoundSystem3::EndFrame();
  EXPECT_EQ(driver.packets.size(), before + 1) << "the current frame still ends normally";
  for (int frame = 0; frame < 3; ++frame) {
    gmSoundSystem3::BeginFrame();
    EXPECT_FALSE(gmSoundSystem3::IsWarblixEnabled());
    // No voice can be created while the library rests, so a caller has to be ready for null.
    EXPECT_EQ(gmSoundSystem3::CreateVoice3D(188), nullptr);
    system->PositionMicrophone(At(mlVector3D(3.0f, 0.0f, 0.0f)), 0);
    system->Update(1.0f / 60.0f);
    gmSoundSystem3::EndFrame();
  }
  EXPECT_EQ(driver.packets.size(), before + 1) << "three frames without library calls";
  EXPECT_TRUE(ts::VectorNear(gmSoundSystem3::GetMicrophonePosition(0), mlVector3D(3.0f, 0.0f, 0.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(Listener().GetPosition(), mlVector3DZero, 0.0f)) << "the library was not told";
  Frame();
  EXPECT_EQ(driver.packets.size(), before + 2);
  EXPECT_TRUE(gmSoundSystem3::IsWarblixEnabled());
}

TEST_F(GameSoundSystem, ListenerVelocityIsKeptAcrossACameraCut) {
  // Velocity is the move since the last call times 30: 1 unit gives 30 and 7.2 units give 216. The
  // jump of 9 units would give 270 but counts as a cut, so the old 30 stays. The position is still
  // taken over at the cut, as the next step is measured from 10 to 17.2.
  const struct {
    float x;
    float velocity;
  } steps[] = {{0.0f, 0.0f}, {1.0f, 30.0f}, {10.0f, 30.0f}, {17.2f, 216.0f}, {17.2f, 0.0f}};
  for (const auto& step : steps) {
    system->PositionMicrophone(At(mlVector3D(step.x, 0.0f, 0.0f)), 0);
    EXPECT_NEAR(Listener().GetVelocity().x, step.velocity, 0.01f) << "to x = " << step.x;
  }
}

TEST_F(GameSoundSystem, ListenerOrientationComesFromTheTransformsAxes) {
  const mlTransform turned(mlQuaternion(mlVectorZ, 1.5707964f), mlVector3D(1.0f, 2.0f, 3.0f), 1.0f);
  system->PositionMicrophone(turned, 0);
  EXPECT_TRUE(ts::VectorNear(Listener().GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(Listener().GetForward(), turned.TransformVector(mlVectorX), 0.001f));
  EXPECT_TRUE(ts::VectorNear(Listener().GetUp(), mlVectorZ, 0.001f));
  // The absolute value accepts +Y or -Y, so this line does not fix the sense of rotation; the
  // comparison with TransformVector does.
  EXPECT_NEAR(std::fabs(Listener().GetForward().y), 1.0f, 0.001f) << "a quarter turn about Z";
}

// Every caller gets a point at its own distance, also within one frame.
TEST_F(GameSoundSystem, NoPanOffsetIsComputedForEachCaller) {
  // The listener is at x = 1 facing +X. A sound 5 units to its side maps to 1 + 5 = 6 straight
  // ahead, and one 2 units below it to 1 + 2 = 3.
  system->PositionMicrophone(At(mlVector3D(1.0f, 0.0f, 0.0f)), 0);
  EXPECT_TRUE(ts::VectorNear(system->GetNoPanSoundOffsetPosition(mlVector3D(1.0f, 5.0f, 0.0f), 0),
                             mlVector3D(6.0f, 0.0f, 0.0f), 0.0001f));
  EXPECT_TRUE(ts::VectorNear(system->GetNoPanSoundOffsetPosition(mlVector3D(1.0f, 0.0f, -2.0f), 0),
                             mlVector3D(3.0f, 0.0f, 0.0f), 0.0001f));
}

TEST_F(GameSoundSystem, SoundModesSwitchPlayingMonoAndSurround) {
  // The order matters: mode 1 after 3 has to clear Pro Logic II, and mode 2 after 1 has to clear
  // forced mono, so a flag that is only ever set would fail.
  const struct {
    int mode;
    bool playSounds;
    bool mono;
    bool proLogic;
  } cases[] = {{3, true, false, true}, {1, true, true, false}, {2, true, false, false}, {0, false, false, false}};
  for (const auto& c : cases) {
    gmSoundSystem3::SetSoundMode(c.mode);
    EXPECT_EQ(g_playSounds, c.playSounds) << c.mode;
    EXPECT_EQ(g_auForceMonoPan, c.mono) << c.mode;
    EXPECT_EQ(auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled, c.proLogic) << c.mode;
  }
  const std::size_t before = driver.packets.size();
  Frame();
  EXPECT_EQ(driver.packets.size(), before + 1) << "sound mode 0 keeps the library running";
}

TEST_F(GameSoundSystem, AVoiceToTheListenersRightIsHeardOnTheRightAtHalfAmplitude) {
  gmSoundSystem3::BeginFrame();
  auto* centre = static_cast<auVoice3D_PlayStation2*>(gmSoundSystem3::CreateVoice3D(188));
  auto* right = static_cast<auVoice3D_PlayStation2*>(gmSoundSystem3::CreateVoice3D(188));
  // Facing +X with +Z up, the listener has -Y on its right.
  right->SetPosition(mlVector3D(0.0f, -8.0f, 0.0f));
  for (auto* voice : {centre, right}) {
    voice->SetTone("Beep");
    voice->Play();
  }
  gmSoundSystem3::EndFrame();
  Frame();
  EXPECT_EQ(driver.LastRecords(35).size(), 2u) << "the tones travel in the packet, ahead of the voices";
  unsigned short volumes[2][2] = {};
  // Records are matched by handle, so the test does not depend on the order of the voices in the
  // packet.
  for (const tsSoundRecord& record : driver.LastRecords(34)) {
    const int which = record.handle == right->GetHandle() ? 1 : 0;
    volumes[which][0] = record.left;
    volumes[which][1] = record.right;
  }
  EXPECT_EQ(volumes[0][0], 16383);
  EXPECT_EQ(volumes[0][1], 16383);
  EXPECT_EQ(volumes[1][0], 0);
  // Half of 16383 is 8191.5, which is cut down to 8191.
  EXPECT_EQ(volumes[1][1], 8191);
  // The voices were created by this test, so it deletes them before the fixture resets the system.
  gmSoundSystem3::DeleteVoice3D(centre);
  gmSoundSystem3::DeleteVoice3D(right);
}

TEST_F(GameSoundSystem, ResetCoreComponentsPutsListenerZeroHomeAndRunsAnEmptyFrame) {
  system->PositionMicrophone(At(mlVector3D(4.0f, 4.0f, 0.0f)), 0);
  // Leaves a pause for the reset to undo, hence "unpause voices" as its first event and the pause
  // state None at the end.
  system->Pause(gmSoundSystem3::SoundPauseState_Game);
  s_events.clear();
  const std::size_t before = driver.packets.size();
  system->ResetCoreSoundSystemComponents();
  // The test runs no frame itself, so both packets come from the reset. Here sub-system 2 is
  // suspended before 8, unlike in SuspendSubSystems.
  EXPECT_EQ(driver.packets.size(), before + 2);
  EXPECT_EQ(s_events, (std::vector<std::string>{"unpause voices", "music uninitialise", "suspend 2", "suspend 8"}));
  EXPECT_TRUE(ts::VectorNear(Listener().GetPosition(), mlVector3DZero, 0.0f));
  EXPECT_EQ(system->GetPauseState(), gmSoundSystem3::SoundPauseState_None);
}

TEST_F(GameSoundSystem, DigitalEffectsAreSelectedAndTunedThroughTheSystem) {
  EXPECT_FALSE(gmSoundSystem3::IsDigitalEffectsCreated());
  gmSoundSystem3::SetDigitalEffectsReturnLevel(0.5f);  // nothing to tune yet
  gmSoundSystem3::CreateDigitalEffects("Room");
  gmSoundSystem3::SetAllDigitalEffectsParameters(0.5f, 0.25f, 0.125f);
  EXPECT_TRUE(gmSoundSystem3::IsDigitalEffectsCreated());
  // The effect was chosen outside a frame; its records are looked for in the packet that this
  // frame sends.
  Frame();
  std::vector<int> tags;
  // Other records share the packet, so only tags 48 to 51 are kept. Their order is checked as
  // well: 49 comes before 48.
  for (const tsSoundRecord& record : driver.LastRecords())
    if (record.tag >= 48 && record.tag <= 51) tags.push_back(record.tag);
  EXPECT_EQ(tags, (std::vector<int>{49, 48, 50, 51}));
  gmSoundSystem3::DestroyDigitalEffects();
  EXPECT_FALSE(gmSoundSystem3::IsDigitalEffectsCreated());
  EXPECT_EQ(driver.effectsCommands, (std::vector<std::string>{"0:~dtor"}));
}

}  // namespace
