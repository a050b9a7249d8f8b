/*
 * Reads the status that comes back with each packet and checks which voices hold a hardware voice,
 * which sequences run and what the counters say. The fixture loads a bank of tones and a song, and
 * Queue puts plays into a packet so that many voices can start together. A status shows the state
 * after its packet, so a later moment is looked at by sending another, even an empty one.
 */
#include "platform/iop/IOP_SoundProtocol.h"
#include "tests/support/TS_SoundFixture.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::iop::sound;

class SoundStatus : public tsSoundFixture {
 protected:
  void SetUp() override {
    tsSoundFixture::SetUp();
    tools::sound::ToneBankWriter bank;
    bank.AddTone("Short", Sine(1000, 48000, 28 * 100, 0.5), 48000);  // 58 ms
    bank.AddTone("Long", Sine(1000, 48000, 28 * 24, 0.5), 48000, tools::sound::AdpcmLoop{true, 0});
    // The notes play a looped tone, which does not stop by itself, so the sequence has to end
    // them.
    const int note = bank.AddTone("Note", Sine(500, 48000, 28 * 24, 0.5), 48000, tools::sound::AdpcmLoop{true, 0});
    bank.AddSequence("Song", {{0.0, 0.05, note, 60, 100}, {0.05, 0.05, note, 64, 100}}, 0.1);
    WriteFile("Bank.tlb", bank.Build());
    Start();
    LoadLibrary("Bank.tlb");
  }
  // Creates voice `handle` on `tone` and plays it with key `key`.
  void Queue(ts::SoundPacket& packet, int handle, const char* tone, int key) {
    CreateVoice(handle);
    packet.SetTone(handle, tone).Update(handle, 16383, 16383, 1.0f, key).Play(handle);
  }
};

TEST_F(SoundStatus, APlayShowsItsOwnerAfterThePacketAndAOneShotLeavesAtItsEnd) {
  EXPECT_FALSE(Frame().Owns(100));
  ts::SoundPacket play;
  Queue(play, 100, "Short", 5);
  ts::SoundStatus status = Frame(play);
  ASSERT_TRUE(status.ok);
  EXPECT_EQ(status.owners.size(), 48u);
  EXPECT_TRUE(status.Owns(100));
  EXPECT_EQ(status.counters[kCounterVoicesPlaying], 1u);
  EXPECT_TRUE(Frame().Owns(100)) << "17 ms in";
  EXPECT_TRUE(Frame().Owns(100)) << "33 ms in";
  // The statuses at 50 and 67 ms are too close to the end at 58 ms to be judged; the next one, at
  // 83 ms, is clearly past it.
  Frame();
  Frame();
  status = Frame();
  EXPECT_FALSE(status.Owns(100)) << "the 58 ms tone has ended";
  EXPECT_EQ(status.counters[kCounterVoicesEnded], 1u);
}

TEST_F(SoundStatus, StopsAndLoopsKeepOrFreeTheHardwareVoice) {
  ts::SoundPacket play;
  Queue(play, 100, "Long", 5);
  Frame(play);
  // The tone lasts only 14 ms, so in ten refreshes, about 167 ms, it has gone round many times.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Frame().Owns(100)) << "a looping tone plays on";
  EXPECT_FALSE(Frame(ts::SoundPacket().Stop(100)).Owns(100));
}

TEST_F(SoundStatus, WithAllVoicesPlayingALessImportantPlayDoesNotStartAndAMoreImportantOneSteals) {
  ts::SoundPacket fill;
  // A smaller key is more important. The keys rise from 1000 with the handle, so the last voice
  // has the largest one and is the first to give way.
  for (int i = 0; i < kHardwareVoices; ++i) Queue(fill, 100 + i, "Long", 1000 + i);
  ts::SoundStatus status = Frame(fill);
  for (int i = 0; i < kHardwareVoices; ++i) ASSERT_TRUE(status.Owns(100 + i));

  ts::SoundPacket larger;
  // 5000 is larger than the keys of all playing voices, so this play finds none to take and is
  // counted as refused.
  Queue(larger, 200, "Long", 5000);
  status = Frame(larger);
  EXPECT_FALSE(status.Owns(200));
  EXPECT_EQ(status.counters[kCounterPlaysRefused], 1u);

  ts::SoundPacket smaller;
  // 500 is smaller than all of them, so this play takes the hardware voice of the least important
  // one.
  Queue(smaller, 201, "Long", 500);
  status = Frame(smaller);
  EXPECT_TRUE(status.Owns(201));
  EXPECT_FALSE(status.Owns(100 + kHardwareVoices - 1)) << "the voice with the largest key lost its voice";
  EXPECT_EQ(status.counters[kCounterVoicesStolen], 1u);
}

TEST_F(SoundStatus, UnknownTonesPlaySilentlyAndSequencesShowWhileTheyRun) {
  ts::SoundPacket play;
  // No loaded bank has this tone. The play still takes a hardware voice and is counted, and no
  // fault is expected.
  Queue(play, 100, "Nowhere", 5);
  Queue(play, 101, "Song", 5);
  ts::SoundStatus status = Frame(play);
  EXPECT_TRUE(status.Owns(100));
  EXPECT_EQ(status.counters[kCounterUnknownTones], 1u);
  EXPECT_EQ(status.sequencers, std::vector<std::uint32_t>{101});
  // Ten refreshes are about 167 ms, well past the end of the song.
  for (int i = 0; i < 10; ++i) status = Frame();
  EXPECT_TRUE(status.sequencers.empty()) << "the 0.1 s song has ended";
  EXPECT_FALSE(status.Owns(101));
}

TEST_F(SoundStatus, DestroyingAVoiceFreesItsHardwareVoice) {
  ts::SoundPacket play;
  Queue(play, 100, "Long", 5);
  Frame(play);
  // The tone loops and would not end by itself, so a missing owner can only come from the
  // destruction. The Frame after it is needed to get a new status.
  link->Call(kVoiceDestroy, ts::SoundArgs().Int(100));
  EXPECT_FALSE(Frame().Owns(100));
}

}  // namespace
