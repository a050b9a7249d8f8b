/*
 * Checks sound nodes and streams directly, without the players: what state a node keeps, which
 * volume option scales it, and what reaches the driver. Calls are made between BeginFrame and
 * EndFrame, and their records go out when the next frame begins, so a test that reads records or
 * final volumes first ends the frame and opens another. With the library off a node has no voice
 * and answers from its own state.
 */
#include "sound/game/GM_SoundNode.h"

#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_Stream.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"
#include "sound/library/ps2/AU_VoiceImmediate_PlayStation2.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sounds by stem: 3 dialogue and effects, 4 music, 8 looping only.
std::string NodeSounds() {
  return tsSoundListFile({
      {"Boom_Near", 3.0f, 0.8f, 1.0f, 1.0f, 3, {"Boom"}},
      {"UI_Scroll", 1.0f, 0.5f, 1.0f, 1.0f, 4, {"Click"}},
      {"Rain", 1.0f, 0.5f, 1.0f, 1.0f, 8, {"Rain"}},
  });
}

class SoundNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dialogue, effects and music, in that order. The three values differ, so the loudness that
    // comes out shows which option was applied.
    tsSoundGame::volumeOptions = {0.25f, 0.5f, 0.75f};
    game.Start(NodeSounds());
  }
  tsSoundGame game;
};

TEST_F(SoundNodes, ANodeCountsAsPlayingInItsPlayFrameWithoutAskingTheVoice) {
  gmSoundSystem3::BeginFrame();
  gmSoundNode node;
  // The cast is unchecked and relies on the game running with the PlayStation 2 library.
  auto* voice = static_cast<auVoice3D_PlayStation2*>(node.GetVoice());
  ASSERT_NE(voice, nullptr);
  EXPECT_FALSE(node.IsSoundPlaying(false));
  node.SetSoundID(gmSoundID_Boom_Near);
  node.Play();
  EXPECT_TRUE(node.IsSoundPlaying(false));
  // Passing true skips the node's own state and asks the voice, even in the frame of the play.
  EXPECT_FALSE(node.IsSoundPlaying(true)) << "the driver has not reported the voice yet";
  EXPECT_EQ(voice->GetToneName(), "Boom");
  for (SoundNodeState state : {4, 5}) {
    node.SetSoundNodeState(state);
    EXPECT_FALSE(node.IsSoundPlaying(false)) << "from state 4 on the voice answers";
  }
  node.Stop();
  EXPECT_EQ(node.GetSoundNodeState(), 0);
  gmSoundSystem3::EndFrame();
}

TEST_F(SoundNodes, EachKindTakesTheVolumeOptionOfItsRule) {
  gmSoundSystem3::BeginFrame();
  gmSoundNode node;
  node.SetSoundID(gmSoundID_Boom_Near);
  node.SetEmitterVolume(1.0f, true);
  EXPECT_FLOAT_EQ(static_cast<auVoice3D_PlayStation2*>(node.GetVoice())->GetLoudness(), 0.25f) << "stem 3: dialogue";
  gmSoundNodeImmediate immediate;
  immediate.SetSoundToPlay(gmSoundID_UI_Scroll);
  immediate.SetVolume(1.0f);
  EXPECT_FLOAT_EQ(static_cast<auVoiceImmediate_PlayStation2*>(immediate.GetVoice())->GetLoudness(), 0.75f)
      << "stem 4: music";
  gmStream stream(16384, 2);
  stream.SetStem(3);
  stream.SetListenerVolume(1.0f);
  // The getter gives back the value that was set, without the volume option.
  EXPECT_FLOAT_EQ(stream.GetListenerVolume(), 1.0f);
  stream.SetStem(32);
  stream.SetChannelLoudness(1, 1.0f, -1.0f);
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
  // 8191 is half of 16383 and 4095 a quarter of it, both rounded down, which matches the options
  // 0.5 and 0.25. The first volume keeps the option of stem 3, although the stem changes to 32
  // before the records go out.
  EXPECT_EQ(game.driver.LastRecords(64).at(0).values, (std::vector<int>{8191})) << "stem 3: effects for a stream";
  EXPECT_EQ(game.driver.LastRecords(73).at(0).values, (std::vector<int>{1, 4095, 0})) << "stem 32: dialogue";
  gmSoundSystem3::EndFrame();
  EXPECT_EXIT(
      {
        node.SetSoundID(gmSoundID_UI_Scroll);
        node.SetListenerVolume(1.0f);
      },
      ::testing::ExitedWithCode(1), "positional sound \"UI_Scroll\" has stem 4: no volume option");
}

TEST_F(SoundNodes, StreamNamesGainMsUnlessTheirExtensionIsKnown) {
  struct Case {
    const char* name;
    bool language;
    const char* file;
  };
  // Known extensions are matched in upper or lower case, and .wav is not among them. A language
  // file gains its directory whether or not it also gains an extension.
  const Case cases[] = {
      {"x", false, "x.ms"},
      {"X.VS", false, "X.VS"},
      {"Title.MS", true, "sound/english/Title.MS"},
      {"a.ALB_T", false, "a.ALB_T"},
      {"song.wav", false, "song.wav.ms"},
      {"music/intro", true, "sound/english/music/intro.ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(gmStream::StreamFileName(c.name, c.language), c.file) << c.name;
  gmSoundSystem3::BeginFrame();
  gmStream stream(8192, 8);
  stream.Open("Title", false);
  stream.Play();
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
  EXPECT_EQ(game.driver.LastRecords(65).at(0).text, "Title.ms");
  EXPECT_EQ(game.driver.LastRecords(67).size(), 1u);
  EXPECT_TRUE(stream.IsFinishedPlaying()) << "never reported by the driver";
  gmSoundSystem3::EndFrame();
}

TEST_F(SoundNodes, ASoundStartedInTheGamePauseIsHeard) {
  // A voice's volumes are worked out when its frame's records go out, at the next frame's beginning.
  gmSoundSystem3::BeginFrame();
  // Both nodes play the same sound. The one that is not started again shows that the pause itself
  // still holds.
  gmSoundNodeImmediate menu;
  gmSoundNodeImmediate other;
  for (gmSoundNodeImmediate* node : {&menu, &other}) {
    node->SetSoundToPlay(gmSoundID_UI_Scroll);
    node->SetVolume(1.0f);
    node->Play();
  }
  auto* menuVoice = static_cast<auVoiceImmediate_PlayStation2*>(menu.GetVoice());
  auto* otherVoice = static_cast<auVoiceImmediate_PlayStation2*>(other.GetVoice());
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
  // Makes sure that the voice was audible before the pause, since otherwise the 0 after it would
  // prove nothing.
  ASSERT_GT(menuVoice->GetLeftVolume(), 0);
  gmSoundSystem3::Instance()->Pause(gmSoundSystem3::SoundPauseState_Game);
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
  EXPECT_EQ(menuVoice->GetLeftVolume(), 0) << "paused";
  menu.Play();
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
  EXPECT_GT(menuVoice->GetLeftVolume(), 0) << "started again in the pause: heard";
  EXPECT_EQ(otherVoice->GetLeftVolume(), 0) << "still paused";
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::Instance()->UnPause(gmSoundSystem3::SoundPauseState_Game);
}

TEST(SoundNodesLibraryOff, NodesKeepTheirStateAndStreamsAreFinished) {
  // Uses a game of its own, because the fixture starts one with the library on.
  tsSoundGame game;
  game.Start(NodeSounds(), false);
  gmSoundSystem3::BeginFrame();
  gmSoundNode node;
  EXPECT_EQ(node.GetVoice(), nullptr);
  node.SetSoundID(gmSoundID_Boom_Near);
  // With true the listener volume follows the emitter volume, which is why 0.5 is read back from
  // it below.
  node.SetEmitterVolume(0.5f, true);
  node.Play();
  EXPECT_FLOAT_EQ(node.GetListenerVolume(), 0.5f);
  EXPECT_TRUE(node.IsSoundPlaying(false));
  EXPECT_FALSE(node.IsSoundPlaying(true));
  gmStream stream(16384, 2);
  EXPECT_EQ(stream.GetMusicStream(), nullptr);
  stream.Open("x", false);
  EXPECT_TRUE(stream.IsFinishedPlaying());
  // The stem is checked even though there is no music stream to set, so a wrong one stops the
  // program with the library off too.
  EXPECT_EXIT(
      {
        stream.SetStem(8);
        stream.SetListenerVolume(1.0f);
      },
      ::testing::ExitedWithCode(1), "stream has stem 8: no volume option");
  gmSoundSystem3::EndFrame();
}

}  // namespace
