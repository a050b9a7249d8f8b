/*
 * Checks the voices of the PlayStation 2 device, positional and immediate, from creation to the
 * records they send and the order they are ranked in. Creation, destruction and slave connection
 * go to the driver at once as RPC commands, while play, stop, rewind and volume updates are
 * gathered and sent as tagged records when Frame() runs. The tests therefore change a voice, run a
 * frame, and read what the fake driver received. Ranks are worked out at a frame's end from the
 * volumes of that frame, so they affect the keys sent in the next one. UpdateOf() gives a record
 * with tag 0 when a voice sent no update.
 */
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"

#include "sound/library/AU_DebugManager.h"
#include "sound/library/AU_PerformanceManager.h"
#include "tests/sound/TS_SoundDeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Voices = tsSoundDeviceFixture;

// The flag sent to the driver is taken from the attribute word: bit 0x40 for positional voices,
// bit 0x01 for immediate ones. The value 188 is 128 + 32 + 16 + 8 + 4 and so has no 0x40.
TEST_F(Voices, CreationAndDestructionTellTheDriverWithTheAttributeFlag) {
  auto* positional = static_cast<auVoice3D_PlayStation2*>(device->CreateVoice3D(0x40));
  auto* positionalWithoutFlag = Voice3D();
  auto* immediate = static_cast<auVoiceImmediate_PlayStation2*>(device->CreateVoiceImmediate(1));
  EXPECT_EQ(driver.voices[positional->GetHandle()], true);
  EXPECT_EQ(driver.voices[positionalWithoutFlag->GetHandle()], false) << "the game's 188 lacks bit 0x40";
  EXPECT_EQ(driver.voices[immediate->GetHandle()], true) << "bit 0x01 for immediate voices";
  EXPECT_EQ(positionalWithoutFlag->GetHandle(), positional->GetHandle() + 1);
  EXPECT_FLOAT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_Voice3DCount), 2.0f);
  // The handle is copied out first, because the voice no longer exists after DeleteVoice3D().
  const int handle = positional->GetHandle();
  device->DeleteVoice3D(positional);
  EXPECT_EQ(driver.voices.count(handle), 0u);
  EXPECT_EQ(driver.CallCount(15), 1);
  EXPECT_FLOAT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_Voice3DCount), 1.0f);
}

TEST_F(Voices, ToneGoesByRpcOrByRecordUnderTheFastHack) {
  auto* voice = Voice3D();
  voice->SetTone("Beep");
  EXPECT_EQ(driver.CallCount(17), 1);
  EXPECT_EQ(driver.tones[voice->GetHandle()], "Beep");

  // With the flag set, the tone name waits for the next frame as a record with tag 35, while
  // GetToneName() answers from the voice's own copy.
  g_auFastSetToneHack = true;
  auto* immediate = VoiceImmediate();
  immediate->SetTone("Hum");
  EXPECT_EQ(driver.CallCount(17), 1) << "no RPC under the hack";
  Frame();
  const std::vector<tsSoundRecord> tones = driver.LastRecords(35);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].handle, immediate->GetHandle());
  EXPECT_EQ(tones[0].text, "Hum");
  EXPECT_EQ(immediate->GetToneName(), "Hum");
}

TEST_F(Voices, MidiSlavesAreConnectedByRpcAndThenUpdated) {
  AddListener();
  auto* master = Voice3D();
  auto* slave = Voice3D(mlVector3D(1.0f, 0.0f, 0.0f));
  // A null slave is ignored and sends no command.
  master->ConnectMIDIChannelSlave(3, nullptr);
  EXPECT_TRUE(driver.slaves.empty());
  master->ConnectMIDIChannelSlave(3, slave);
  ASSERT_EQ(driver.slaves.size(), 1u);
  EXPECT_EQ(driver.slaves[0], (std::vector<int>{master->GetHandle(), 3, slave->GetHandle()}));
  Frame();
  // The slave never had Play() called on it, yet it must get volumes because its master's sequence
  // sounds through it. The master, not playing, sends nothing.
  EXPECT_EQ(UpdateOf(slave->GetHandle()).tag, 34) << "a slave is updated without playing itself";
  EXPECT_EQ(UpdateOf(master->GetHandle()).tag, 0);
}

TEST_F(Voices, PriorityKeyIsRankPlusTenThousandTimesTheGroup) {
  AddListener();
  auto* voice = Voice3D();
  voice->SetPriorityGroup(2);
  voice->SetRank(105);
  voice->Play();
  Frame();
  // The key uses the rank held when the update is made: 105 + 10000 x 2 = 20105. Ranking at the
  // end of the same frame then gives this sole voice the first rank, 100.
  EXPECT_EQ(UpdateOf(voice->GetHandle()).key, 20105);
  EXPECT_EQ(voice->GetRank(), 100) << "ranked again at the frame's end";
}

TEST_F(Voices, TwoPlaysInAFrameSendOneRecordAndTheLaterOfPlayAndStopWins) {
  auto* voice = Voice3D();
  voice->Play();
  voice->Play();
  Frame();
  EXPECT_EQ(driver.LastRecords(32).size(), 1u);
  // Play and stop cancel each other within a frame, so only the later request leaves a record:
  // here the stop, tag 33.
  voice->Play();
  voice->Stop();
  Frame();
  EXPECT_EQ(driver.LastRecords(32).size(), 0u);
  EXPECT_EQ(driver.LastRecords(33).size(), 1u);
  // The later play cancels this stop but leaves the rewind, so tags 36 and 32 are sent and no 33.
  voice->Stop();
  voice->Rewind();
  voice->Play();
  Frame();
  EXPECT_EQ(driver.LastTags(), (std::vector<int>{34, 36, 32, 37, 2, 1})) << "rewind before play";
}

// A positional voice sends its update (34) before its play (32), so it starts with volumes already
// worked out; an immediate voice sends them the other way round.
TEST_F(Voices, ThreeDUpdatePrecedesItsPlayAndImmediateUpdateFollowsIt) {
  AddListener();
  auto* positional = Voice3D(mlVector3D(2.0f, 0.0f, 0.0f));
  positional->Play();
  Frame();
  EXPECT_EQ(driver.LastTags(), (std::vector<int>{34, 32, 37, 2, 1}));

  auto* immediate = VoiceImmediate();
  // Deleting the positional voice keeps its per-frame updates out of the second list of tags.
  device->DeleteVoice3D(positional);
  immediate->Play();
  Frame();
  EXPECT_EQ(driver.LastTags(), (std::vector<int>{32, 34, 37, 2, 1}));
  EXPECT_EQ(UpdateOf(immediate->GetHandle()).key, 9);
}

// A positional voice can change with any movement of itself or the listener, so it is sent every
// frame while playing. An immediate voice is sent only after one of its own settings changes.
TEST_F(Voices, PlayingThreeDVoiceSendsEveryFrameButUnchangedImmediateVoiceDoesNot) {
  AddListener();
  auto* positional = Voice3D(mlVector3D(2.0f, 0.0f, 0.0f));
  auto* immediate = VoiceImmediate();
  positional->Play();
  immediate->Play();
  Frame();
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(UpdateOf(positional->GetHandle()).tag, 34);
    EXPECT_EQ(UpdateOf(immediate->GetHandle()).tag, 0);
  }
  // Changing the pan is enough to make the immediate voice send again: fully left, 16383 and 0.
  immediate->SetPan(-1.0f);
  Frame();
  const tsSoundRecord update = UpdateOf(immediate->GetHandle());
  EXPECT_EQ(update.left, 16383);
  EXPECT_EQ(update.right, 0);
}

// Pausing keeps the voice playing as far as the library is concerned, so a positional voice goes
// on sending updates, with both volumes and the pitch at 0.
TEST_F(Voices, PausedVoicesSendSilenceAndThreeDVoicesAlsoPitchZero) {
  AddListener();
  auto* positional = Voice3D(mlVector3D(2.0f, 0.0f, 0.0f));
  auto* immediate = VoiceImmediate();
  positional->SetPitchBend(1.5f);
  immediate->SetPitchBend(1.5f);
  positional->Play();
  immediate->Play();
  positional->Pause();
  immediate->Pause();
  for (int frame = 0; frame < 2; ++frame) {
    Frame();
    const tsSoundRecord update = UpdateOf(positional->GetHandle());
    EXPECT_EQ(update.tag, 34) << "every frame while client-playing";
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 0);
    EXPECT_EQ(update.pitch, 0.0f);
  }
  // The bend of 1.5 comes back unchanged, so the zero pitch was only sent and never stored over
  // the setting.
  positional->Unpause();
  immediate->Unpause();
  Frame();
  EXPECT_FLOAT_EQ(UpdateOf(positional->GetHandle()).pitch, 1.5f);
  EXPECT_FLOAT_EQ(UpdateOf(immediate->GetHandle()).pitch, 1.5f);
  EXPECT_EQ(UpdateOf(immediate->GetHandle()).left, 16383);
}

// The limits apply when the value is set, so GetLoudness() returns the clamped number: 1.5 is
// stored as 1 and -1 as 0.
TEST_F(Voices, LoudnessIsClampedToZeroToOne) {
  AddListener();
  auto* positional = Voice3D(mlVector3D(1.0f, 0.0f, 0.0f));
  const struct {
    float asked;
    float stored;
  } cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    positional->SetLoudness(c.asked);
    EXPECT_FLOAT_EQ(positional->GetLoudness(), c.stored) << c.asked;
  }
  auto* immediate = VoiceImmediate();
  immediate->SetLoudness(1.5f);
  EXPECT_FLOAT_EQ(immediate->GetLoudness(), 1.0f);
  immediate->SetLoudness(-1.0f);
  EXPECT_FLOAT_EQ(immediate->GetLoudness(), 0.0f);
}

// A pan of 0.5 halves the left channel, 16383 x 0.5 = 8191, and leaves the right at full scale. An
// angle of 0 gives both channels 16383 x 0.7071, about 11585.
TEST_F(Voices, ImmediateAnglesAndPansBecomeVolumes) {
  auto* voice = VoiceImmediate();
  voice->Play();
  const struct {
    bool angle;
    float value;
    int left;
    int right;
  } cases[] = {
      {false, 0.0f, 16383, 16383},  {false, 0.5f, 8191, 16383},    {true, 0.0f, 11585, 11585},
      {true, 1.5707964f, 0, 16383}, {true, -1.5707964f, 16383, 0},
  };
  for (const auto& c : cases) {
    if (c.angle)
      voice->SetAngle(c.value);
    else
      voice->SetPan(c.value);
    // Each setting needs its own frame, since the update carries just the latest value.
    Frame();
    const tsSoundRecord update = UpdateOf(voice->GetHandle());
    EXPECT_NEAR(update.left, c.left, 10) << (c.angle ? "angle " : "pan ") << c.value;
    EXPECT_NEAR(update.right, c.right, 10) << (c.angle ? "angle " : "pan ") << c.value;
  }
  // Behind: the left channel is phase-inverted (bit 14 set).
  voice->SetAngle(3.14159265f);
  Frame();
  const tsSoundRecord behind = UpdateOf(voice->GetHandle());
  EXPECT_NE(behind.left & 0x4000, 0);
  EXPECT_EQ(behind.right & 0x4000, 0);
}

// Ranking at each frame's end: playing voices first, by group, then louder, then older.
TEST_F(Voices, RankingPutsGroupThenLoudnessThenAge) {
  AddListener();
  auto* quietSameGroup = Voice3D(mlVector3D(1.0f, 0.0f, 0.0f));
  auto* loud = Voice3D(mlVector3D(1.0f, 0.0f, 0.0f));
  auto* largerGroup = Voice3D(mlVector3D(1.0f, 0.0f, 0.0f));
  auto* idle = Voice3D();
  // Both stand 40 units away, so their gains are equal and the age of the handle has to decide
  // between them.
  auto* equalA = Voice3D(mlVector3D(40.0f, 0.0f, 0.0f));
  auto* equalB = Voice3D(mlVector3D(40.0f, 0.0f, 0.0f));
  quietSameGroup->SetLoudness(0.0f);
  largerGroup->SetPriorityGroup(6);
  equalA->SetPriorityGroup(7);
  equalB->SetPriorityGroup(7);
  // The idle voice is left out on purpose, to show that not playing puts it behind even the
  // largest group.
  for (auto* voice : {quietSameGroup, loud, largerGroup, equalA, equalB}) voice->Play();
  Frame();  // volumes are worked out at the next beginning
  Frame();
  EXPECT_EQ(loud->GetRank(), 100);
  EXPECT_EQ(quietSameGroup->GetRank(), 101) << "silent but playing: behind the louder one of its group";
  EXPECT_EQ(largerGroup->GetRank(), 102) << "a larger group number comes after";
  EXPECT_EQ(equalA->GetRank(), 103) << "equally loud: the older handle first";
  EXPECT_EQ(equalB->GetRank(), 104);
  EXPECT_EQ(idle->GetRank(), 105) << "voices that do not play come last";
  // Group comes before loudness, so a silent playing voice beats a louder one from a larger group.
  // Playing comes before both, so the idle voice loses in spite of its smaller group.
  EXPECT_TRUE(auVoice3D_PlayStation2::IsHigherPriority(quietSameGroup, largerGroup));
  EXPECT_FALSE(auVoice3D_PlayStation2::IsHigherPriority(idle, largerGroup));
}

// The debug display lists the 3-D voices, then the immediate ones, and names a hardware voice by the tone
// of the voice that owns it.
TEST_F(Voices, TheDebugSnapshotListsVoicesAndNamesChannelsByTone) {
  AddListener();
  auto* positional = Voice3D(mlVector3D(8.0f, 0.0f, 0.0f));
  auto* immediate = VoiceImmediate();
  positional->SetTone("Engine");
  immediate->SetTone("Click");
  positional->SetPriorityGroup(3);
  positional->Play();
  immediate->Play();
  Frame();
  // One frame is not enough: the driver learns of the voices in the first, and its report of which
  // handle owns which channel is taken in with the second.
  Frame();  // the driver's status now lists both handles as owners
  device->RefreshDebugManager();
  const auDebugManager& manager = auDebugManager::GetInstance();
  ASSERT_EQ(manager.GetVoices().size(), 2u);
  const auDebugVoiceInformation& first = manager.GetVoices()[0];
  EXPECT_EQ(first.handle, positional->GetHandle());
  EXPECT_EQ(first.toneName, "Engine");
  EXPECT_EQ(first.priorityGroup, 3);
  // At 8 units the gain is 4 / 8 = 0.5, so each channel is 8191 and the sum of both is 16382.
  EXPECT_EQ(first.loudnessSum, 2 * 8191);
  EXPECT_FLOAT_EQ(first.minimumDistance, 4.0f);
  EXPECT_EQ(manager.GetVoices()[1].handle, immediate->GetHandle());
  EXPECT_EQ(manager.GetVoices()[1].priorityGroup, 0);
  std::vector<std::string> names;
  // Channels that no voice owns have an empty name and are skipped, which leaves one name for each
  // of the two playing voices.
  for (const auDebugChannelInformation& channel : manager.GetChannels())
    if (!channel.name.empty()) names.push_back(channel.name.c_str());
  EXPECT_EQ(names, (std::vector<std::string>{"Engine", "Click"}));
}

}  // namespace
