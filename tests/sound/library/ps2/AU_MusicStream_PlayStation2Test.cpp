/*
 * Checks that a music stream turns its calls into the right traffic to the sound driver. That
 * traffic takes two paths: RPC commands such as create, destroy and set-up appear in the fake
 * driver's call log at once, while playing controls, loudness and stream data are queued as tagged
 * records and arrive with a frame. State comes back the other way, through status pairs that the
 * device picks up at the beginning of a later frame. The tests therefore read commands with
 * LastArguments() straight after the call, but run a frame through Sent() before they look at
 * records.
 */
#include "sound/library/ps2/AU_MusicStream_PlayStation2.h"

#include "platform/ee/EE_Memory.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundStatusWriter.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The device is declared after the sound system, so it is destroyed first, while the system it was
// started from still exists.
struct MusicStream : ::testing::Test {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  std::unique_ptr<auAudioDevice_PlayStation2> device;
  void SetUp() override { device.reset(sound.StartDevice()); }

  auMusicStream_PlayStation2* Create(unsigned int attributes) {
    return static_cast<auMusicStream_PlayStation2*>(device->CreateMusicStream(attributes));
  }
  // The records queued so far, as the driver reads them at the next frame's beginning.
  std::vector<tsSoundRecord> Sent(int tag) {
    // This runs a whole frame, so records must be queued before the call. To read a second tag of
    // the same frame, use driver.LastRecords(); another Sent() would look at a newer frame.
    device->BeginFrame();
    device->EndFrame();
    return driver.LastRecords(tag);
  }
  // The first 32-bit words of the last call of a command (floats by their bits).
  std::vector<std::uint32_t> LastArguments(int command, std::size_t count) const {
    // Searches from the newest call back. The result is shorter than count when the call carried
    // fewer words, and empty when the command was never sent, so callers check the size or use
    // at().
    for (auto call = driver.calls.rbegin(); call != driver.calls.rend(); ++call) {
      if (call->command != command) continue;
      std::vector<std::uint32_t> words(std::min(count, call->arguments.size() / 4));
      std::memcpy(words.data(), call->arguments.data(), words.size() * 4);
      return words;
    }
    return {};
  }
  // Copies the float's bytes so it can be compared with an argument word exactly, without
  // conversion or rounding.
  static std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
  }
};

TEST_F(MusicStream, CreationAndDestructionGoByCommand) {
  auMusicStream_PlayStation2* fed = Create(auMusicStream::kAttributeFed);
  auMusicStream_PlayStation2* music = Create(0);
  EXPECT_EQ(fed->GetHandle(), 0x2000);
  EXPECT_EQ(music->GetHandle(), 0x2001);
  EXPECT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_MusicStreamCount), 2.0f);
  const std::vector<std::uint32_t> create = LastArguments(29, 3);
  ASSERT_GE(create.size(), 3u);
  // The first argument is a single byte and the next is aligned to 4, so the upper three bytes of
  // this word are padding and have to be masked off.
  EXPECT_EQ(create[0] & 0xFF, 0u) << "music is read by the driver";
  EXPECT_EQ(create[1], 8192u);
  EXPECT_EQ(create[2], 1u);
  device->DeleteMusicStream(music);
  EXPECT_EQ(LastArguments(30, 1).at(0), 0x2001u);
  device->DeleteMusicStream(fed);
  EXPECT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_MusicStreamCount), 0.0f);
}

// Volumes are the loudness times 16383, truncated: 0.5 gives 8191. A channel's pan lowers the far
// side, so loudness 1 at pan -0.5 sends 16383 left and 8191 right, and loudness 0.5 at pan 1 sends
// 0 and 8191.
TEST_F(MusicStream, LoudnessesAreFifteenBitVolumes) {
  auMusicStream_PlayStation2* stream = Create(0);
  stream->SetLoudness(0.5f);
  stream->SetChannelLoudness(1, 1.0f, -0.5f);
  stream->SetChannelLoudness(2, 0.5f, 1.0f);
  EXPECT_EQ(Sent(64).at(0).values, (std::vector<int>{8191}));
  const std::vector<tsSoundRecord> channels = driver.LastRecords(73);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].handle, stream->GetHandle());
  EXPECT_EQ(channels[0].values, (std::vector<int>{1, 16383, 8191})) << "panned half left";
  EXPECT_EQ(channels[1].values, (std::vector<int>{2, 0, 8191})) << "fully right at half loudness";
  device->DeleteMusicStream(stream);
}

TEST_F(MusicStream, PlayingControlsAreRecordsOfItsHandle) {
  auMusicStream_PlayStation2* stream = Create(0);
  stream->Open("Title.ms");
  stream->SwitchTune("Calm", true);
  stream->SetCurrentTunePartIndex(3);
  stream->Play();
  // The playing counter rises with the call itself, before any frame has carried the record to the
  // driver.
  EXPECT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_MusicStreamPlayingCount), 1.0f);
  stream->Stop();
  stream->Close();
  // Tag 0 gives the records of all tags, in the order sent; the loop then keeps the stream tags 64
  // to 73.
  const std::vector<tsSoundRecord> records = Sent(0);
  std::vector<int> tags;
  for (const tsSoundRecord& record : records)
    if (record.tag >= 64 && record.tag <= 73) {
      tags.push_back(record.tag);
      EXPECT_EQ(record.handle, stream->GetHandle()) << record.tag;
    }
  // The records keep the order of the calls: open, switch tune, set part, play, stop, close. Stop
  // does not cancel the earlier play here; both are sent.
  EXPECT_EQ(tags, (std::vector<int>{65, 69, 72, 67, 68, 66}));
  EXPECT_EQ(driver.LastRecords(65).at(0).text, "Title.ms");
  EXPECT_EQ(driver.LastRecords(69).at(0).text, "Calm");
  EXPECT_EQ(driver.LastRecords(69).at(0).values, (std::vector<int>{1}));
  EXPECT_EQ(driver.LastRecords(72).at(0).values, (std::vector<int>{3}));
  device->DeleteMusicStream(stream);
}

TEST_F(MusicStream, SetUpCommandsCarryTheirOperations) {
  auMusicStream_PlayStation2* stream = Create(0);
  const std::uint32_t h = static_cast<std::uint32_t>(stream->GetHandle());
  // The loudness is set first because operation 5 carries pitch and loudness together: changing
  // the pitch must send the loudness of 0.25 again and not reset it.
  stream->SetLoudness(0.25f);
  stream->SetPitchBend(1.5f);
  EXPECT_EQ(LastArguments(32, 4), (std::vector<std::uint32_t>{h, 5, Bits(1.5f), Bits(0.25f)}));
  stream->SetLooping(true);
  // Command 32 has a fixed form of handle, operation and two operands; an operand that an
  // operation does not need is sent as 0.
  EXPECT_EQ(LastArguments(32, 4), (std::vector<std::uint32_t>{h, 7, 1, 0}));
  stream->SetBufferOptions(24576, 2);
  EXPECT_EQ(LastArguments(32, 4), (std::vector<std::uint32_t>{h, 8, 24576, 2}));
  stream->WaitUntilSynchronised();
  EXPECT_EQ(LastArguments(32, 4), (std::vector<std::uint32_t>{h, 9, 0, 0}));
  stream->ReserveBufferSpace(16384, 2);
  EXPECT_EQ(LastArguments(36, 3), (std::vector<std::uint32_t>{h, 16384, 2}));
  stream->ReserveChannels(8);
  EXPECT_EQ(LastArguments(37, 2), (std::vector<std::uint32_t>{h, 8}));
  device->DeleteMusicStream(stream);
}

TEST_F(MusicStream, FinishedFollowsTheStatusPairs) {
  auMusicStream_PlayStation2* stream = Create(0);
  EXPECT_TRUE(stream->IsFinishedPlaying()) << "a stream never reported is finished";
  // Each pair holds a stream's handle and the index of its next tune part.
  driver.statusPairs = {{static_cast<std::uint32_t>(stream->GetHandle()), 2}};
  device->BeginFrame();
  device->EndFrame();
  // The status needs a second beginning: the first frame lets the driver report, and the next
  // BeginFrame() takes that report in.
  device->BeginFrame();
  EXPECT_FALSE(stream->IsFinishedPlaying());
  EXPECT_EQ(stream->GetNextTunePartIndex(), 2);
  device->EndFrame();
  driver.statusPairs.clear();
  device->BeginFrame();
  device->EndFrame();
  device->BeginFrame();
  // A stream that drops out of the report counts as finished, and its next part index goes back to
  // -1.
  EXPECT_TRUE(stream->IsFinishedPlaying());
  EXPECT_EQ(stream->GetNextTunePartIndex(), -1);
  device->EndFrame();
  device->DeleteMusicStream(stream);
}

TEST_F(MusicStream, AFedStreamSendsBlocksThroughTheTransferSlots) {
  auMusicStream_PlayStation2* stream = Create(auMusicStream::kAttributeFed);
  const std::uint32_t h = static_cast<std::uint32_t>(stream->GetHandle());
  stream->Stop();
  EXPECT_EQ(LastArguments(32, 4), (std::vector<std::uint32_t>{h, 4, 0, 0}))
      << "stopping before any data: operation 4, and nothing to cancel (which would be fatal)";
  // Opening asks the driver for a buffer of this size; the address it answers with is kept as the
  // target for the blocks sent later.
  stream->OpenForStreamData(8192);
  EXPECT_EQ(LastArguments(31, 2), (std::vector<std::uint32_t>{h, 8192}));
  EXPECT_EQ(stream->GetIopBufferAddress(), 0x8000u);
  // Stream data leaves by SIF DMA, so it lies in the engine's low memory.
  static auto* const block = static_cast<std::uint8_t*>(platform::ee::AllocateLow(8192));
  std::memset(block, 7, 8192);
  // A block of 8192 bytes leaves as one transfer, so exactly one record with tag 70 is expected,
  // followed by the one with tag 71.
  stream->SendStreamData(block, 8192);
  stream->FlushStreamData();
  const std::vector<tsSoundRecord> arrived = Sent(70);
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(arrived[0].handle, stream->GetHandle());
  EXPECT_EQ(driver.LastRecords(71).at(0).handle, stream->GetHandle());
  // This time data has been sent, so stopping takes the other path from the stop at the top of the
  // test.
  stream->Stop();
  device->DeleteMusicStream(stream);
}

// EXPECT_EXIT runs its statement in a child process, so the refusal set up in the first block does
// not reach the second.
TEST_F(MusicStream, RefusalsAreFatal) {
  EXPECT_EXIT(
      {
        driver.streamCreateResult = -1;
        Create(0);
      },
      ::testing::ExitedWithCode(1), "SoundStream_Create answered -1");
  EXPECT_EXIT(
      {
        driver.streamBufferAddress = 0;
        Create(auMusicStream::kAttributeFed)->OpenForStreamData(4096);
      },
      ::testing::ExitedWithCode(1), "no 4096-byte buffer for stream");
}

}  // namespace
