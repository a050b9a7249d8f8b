/*
 * Records a scripted run of the sound driver to a wav file twice and compares the bytes, reads a
 * wav back while its writer is still open, and takes the output's path from the command line. In
 * the recorded runs a bank file is loaded, one packet starts a tone and a noise, and empty
 * refreshes follow until the requested length is reached. Run installs the output before it starts
 * the driver and closes it before it reads the file.
 */
#include "platform/host/HOST_Audio.h"

#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_WavWriter.h"
#include "tests/support/TS_SoundFixture.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace platform::iop::sound;

class HostAudio : public tsSoundFixture {
 protected:
  // The audio output belongs to the process and not to the fixture, so it is closed even when a
  // test left it open.
  void TearDown() override {
    platform::host::CloseAudioOutput();
    tsSoundFixture::TearDown();
  }
  // A headless run of `refreshes` NTSC refreshes with a tone and noise playing, into `wav`.
  std::string Run(const std::string& wav, int refreshes) {
    // Both runs must begin from the same state, so the fixture that is already set up is torn down
    // and built again. The loop further down relies on `frames` starting over with it.
    tsSoundFixture::TearDown();
    tsSoundFixture::SetUp();
    tools::sound::ToneBankWriter bank;
    // 2800 samples fill 100 whole ADPCM blocks, and the loop from sample 0 keeps the tone sounding
    // for the whole run.
    bank.AddTone("Hum", Sine(220, 22050, 28 * 100, 0.3), 22050, tools::sound::AdpcmLoop{true, 0});
    bank.AddNoiseTone("Hiss", 1);
    WriteFile("Bank.tlb", bank.Build());
    EXPECT_TRUE(platform::host::InstallAudioOutput(wav.c_str()));
    Start();
    LoadLibrary("Bank.tlb");
    CreateVoice(100);
    CreateVoice(101);
    Frame(ts::SoundPacket()
              .SetTone(100, "Hum")
              .Update(100, 12000, 6000, 1.0f, 5, 0.5f, 1.0f)
              .Play(100)
              .SetTone(101, "Hiss")
              .Update(101, 800, 800, 1.0f, 5)
              .Play(101)
              .Tag(kTagSelectEffect)
              .String("Hall")
              .Tag(kTagEffectsReturnLevel)
              .Float(0.5f));
    while (static_cast<int>(frames) < refreshes) Frame();
    platform::host::CloseAudioOutput();
    std::ifstream in(wav, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Reads four bytes as a little-endian number. Each char passes through uint8_t, since a negative
// char would spread its sign over the higher bytes, and the top byte is made unsigned 32-bit so
// that its shift cannot reach the sign of an int.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

TEST_F(HostAudio, TwoHeadlessRunsWriteIdenticalWavsOfTenPointZeroOneSecondsForSixHundredRefreshes) {
  const std::string first = Run(root.Folder() + "/first.wav", 600);
  const std::string second = Run(root.Folder() + "/second.wav", 600);
  // 600 refreshes of 1001/60000 s last 10.01 s, which is 480480 frames at 48000 Hz, each of two
  // 16-bit samples.
  ASSERT_EQ(first.size(), static_cast<std::size_t>(platform::host::WavWriter::kHeaderBytes + 480480 * 4));
  EXPECT_TRUE(first == second);
  EXPECT_EQ(first.substr(0, 4), "RIFF");
  EXPECT_EQ(Word(first, 4), first.size() - 8);
  EXPECT_EQ(first.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Word(first, 24), 48000u);
  EXPECT_EQ(Word(first, 40), 480480u * 4);
  // Two silent files would be equal too, so more than half as many nonzero sample bytes as the
  // file has bytes are asked for.
  std::size_t nonzero = 0;
  for (std::size_t i = platform::host::WavWriter::kHeaderBytes; i < first.size(); ++i) nonzero += first[i] != 0;
  EXPECT_GT(nonzero, first.size() / 2);
}

TEST_F(HostAudio, TheWavIsWholeAfterEveryBlockWithoutAClose) {
  const std::string path = root.Folder() + "/open.wav";
  platform::host::WavWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str(), 48000));
  std::int16_t frames[480] = {1, 2, 3};
  writer.Append(frames, 240);
  // 480 values are 240 stereo frames, so two appends make 480 frames of 4 bytes. Both sizes in the
  // header must already count them, because the writer is still open when the file is read.
  writer.Append(frames, 240);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 480 * 4);
  EXPECT_EQ(Word(bytes, 40), 480u * 4);
  EXPECT_EQ(Word(bytes, 4), bytes.size() - 8);
}

TEST_F(HostAudio, TheAudioOutFlagIsTakenFromTheCommandLine) {
  const std::string path = root.Folder() + "/flag.wav";
  const std::string flag = "--audio-out=" + path;
  char program[] = "game", other[] = "--level";
  std::vector<char> value(flag.begin(), flag.end());
  value.push_back(0);
  char* argv[] = {program, value.data(), other, nullptr};
  int argc = 3;
  // The flag is taken out and the arguments behind it move down: argc goes from 3 to 2 and --level
  // from argv[2] to argv[1].
  ASSERT_TRUE(platform::host::TakeOptions(argc, argv));
  EXPECT_EQ(argc, 2);
  EXPECT_STREQ(argv[1], "--level");
  EXPECT_EQ(std::string(platform::host::AudioOut()), path);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "the file is made when the flag is taken";
}

}  // namespace
