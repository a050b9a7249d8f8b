#include "platform/ee/EE_Memory.h"
#include "platform/iop/IOP_SifDma.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "tests/support/TS_SoundFixture.h"
#include "tools/sound/TL_MusicStreamWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::iop::sound;

class SoundStreams : public tsSoundFixture {
 protected:
  void SetUp() override {
    tsSoundFixture::SetUp();
    // Two parts of 0.1 s each and a third on its own; tune "A" starts at part 0, tune "B" at part 2.
    tools::sound::MusicStreamWriter music(2, 32000);
    const auto part = Sine(440, 32000, 3200, 0.4);
    music.AddPart({part, part}, 1);
    music.AddPart({part, part}, -1);
    music.AddPart({part}, -1);
    music.AddTune("A", 0);
    music.AddTune("B", 2);
    WriteFile("Music/Title.ms", music.Build());
    Start();
    link->CaptureAudio();
  }
  int Create(bool fed) { return link->Call(kStreamCreate, ts::SoundArgs().Bool(fed).Int(8192).Int(1), 4).Int(); }
  // Frames until `seconds` have passed.
  ts::SoundStatus Run(double seconds) {
    ts::SoundStatus status;
    const std::uint64_t until = frames + static_cast<std::uint64_t>(seconds * 60);
    while (frames < until) status = Frame();
    return status;
  }
};

TEST_F(SoundStreams, AStreamReportsItsNextPartUntilItsLastPartEnds) {
  const int stream = Create(false);
  ASSERT_GE(stream, 0);
  ts::SoundStatus status =
      Frame(ts::SoundPacket().Tag(kTagOpenStream).Int(stream).String("Music/Title.ms").Tag(kTagPlayStream).Int(stream));
  EXPECT_EQ(status.NextPart(stream), 1);
  EXPECT_EQ(status.OwnedBy(kOwnerStream), 2) << "one hardware voice per channel";
  status = Run(0.12);
  EXPECT_EQ(status.NextPart(stream), 1) << "in the last part the stream is not finished yet";
  status = Run(0.15);
  EXPECT_EQ(status.NextPart(stream), -1) << "gone from the pairs";
  EXPECT_EQ(status.OwnedBy(kOwnerStream), 0);
  EXPECT_GT(Rms(Channel(link->audio, 0)), 1000.0);
  EXPECT_GT(Rms(Channel(link->audio, 1)), 1000.0);
}

TEST_F(SoundStreams, ALoopingStreamStaysAndATuneSwitchJumps) {
  const int stream = Create(false);
  link->Call(kStreamCommand, ts::SoundArgs().Int(stream).Int(kStreamSetLooping).Int(1).Int(0));
  Frame(ts::SoundPacket().Tag(kTagOpenStream).Int(stream).String("Music/Title.ms").Tag(kTagPlayStream).Int(stream));
  ts::SoundStatus status = Run(1.0);
  EXPECT_GE(status.NextPart(stream), 0) << "a looping stream keeps playing";
  status = Frame(ts::SoundPacket().Tag(kTagSwitchTune).Int(stream).Int(1).String("B"));
  EXPECT_EQ(status.NextPart(stream), 2) << "tune B loops its one part";
  status = Frame(ts::SoundPacket().Tag(kTagSetTunePart).Int(stream).Int(1));
  EXPECT_EQ(status.NextPart(stream), 1);
  status = Frame(ts::SoundPacket().Tag(kTagStopStream).Int(stream));
  EXPECT_EQ(status.NextPart(stream), -1);
}

TEST_F(SoundStreams, AFedStreamPlaysEachBufferItIsToldOfAndEndsAfterTheLast) {
  const int stream = Create(true);
  const std::uint32_t buffer = link->Call(kStreamAllocateDmaBuffer, ts::SoundArgs().Int(stream).Int(9600), 4).UInt();
  ASSERT_NE(buffer, 0u);
  // 50 ms of a full-scale square on the left, silence on the right.
  auto* pcm = static_cast<std::int16_t*>(platform::ee::AllocateLow(9600));
  for (int f = 0; f < 2400; ++f) {
    pcm[2 * f] = (f / 24) % 2 ? 20000 : -20000;
    pcm[2 * f + 1] = 0;
  }
  SifDmaTransfer transfer{platform::ee::BusAddress(pcm), buffer, 9600, 0};
  while (sceSifDmaStat(sceSifSetDma(&transfer, 1)) >= 0) {
  }
  link->audio.clear();
  ts::SoundStatus status =
      Frame(ts::SoundPacket().Tag(kTagPlayStream).Int(stream).Tag(kTagStreamDataArrived).Int(stream));
  EXPECT_EQ(status.NextPart(stream), 0);
  Frame(ts::SoundPacket().Tag(kTagStreamDataArrived).Int(stream).Tag(kTagStreamDataEnd).Int(stream));
  status = Run(0.2);
  EXPECT_EQ(status.NextPart(stream), -1) << "the fed data has run out";
  const std::vector<double> left = Channel(link->audio, 0);
  int loud = 0;
  for (double s : left) loud += std::abs(s) == 20000.0;
  EXPECT_EQ(loud, 2 * 2400) << "both buffers, each sample once";
  EXPECT_EQ(Rms(Channel(link->audio, 1)), 0.0);
}

// A refused file leaves its stream without a tune: playing that stream afterwards (the driver serves on
// after a fault) is a fault of its own, not a read of a tune that is not there.
TEST_F(SoundStreams, DamagedStreamFilesAreDriverFatalsAndTheirStreamsDoNotPlay) {
  tools::sound::MusicStreamWriter music(2, 32000);
  music.AddPart({Sine(440, 32000, 280, 0.4)}, 7);  // links to a part that is not there
  WriteFile("Bad.ms", music.Build());
  WriteFile("Short.ms", {'M', 'S'});
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"Bad.ms", "stream \"Bad.ms\": offset 40: next part index"},
      {"Short.ms", "stream \"Short.ms\": offset 0: shorter than its header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const int stream = Create(false);
    link->fatal = false;
    Frame(ts::SoundPacket().Tag(kTagOpenStream).Int(stream).String(c.file));
    ts::SoundLink::Advance(1000000);
    EXPECT_TRUE(link->fatal);
    EXPECT_NE(link->fatalMessage.find(c.message), std::string::npos) << link->fatalMessage;

    link->fatal = false;
    Frame(ts::SoundPacket().Tag(kTagPlayStream).Int(stream));
    ts::SoundLink::Advance(1000000);
    EXPECT_TRUE(link->fatal);
    const std::string noTune = "stream " + std::to_string(stream) + ": play: no tune 0 (the stream has 0)";
    EXPECT_NE(link->fatalMessage.find(noTune), std::string::npos) << link->fatalMessage;

    // Opened again with a sound file, the same stream plays.
    link->fatal = false;
    const ts::SoundStatus status = Frame(
        ts::SoundPacket().Tag(kTagOpenStream).Int(stream).String("Music/Title.ms").Tag(kTagPlayStream).Int(stream));
    EXPECT_FALSE(link->fatal) << link->fatalMessage;
    EXPECT_EQ(status.NextPart(stream), 1);
    link->Call(kStreamDestroy, ts::SoundArgs().Int(stream));
  }
}

}  // namespace
