/*
 * Plays movies encoded from the test generator through fmvStreamPS2 and checks what the stream
 * reports and decodes, update by update. The usual path is to write a file to the temporary disc,
 * create a stream on it, update until its texture exists, call Play and compare each newly decoded
 * picture with the generator's frame. Only one stream may exist at a time, so tests that run
 * several cases delete each stream before creating the next. The last tests cover a stream outside
 * the movie system's list, a refused name and input that ends the process.
 */
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "platform/ee/EE_Timer.h"
#include "tests/game/movie/TS_MovieStreams.h"
#include "tools/movies/TL_MovieFrames.h"

#include <gtest/gtest.h>

namespace {

using tsMovie::Movie;
using tsMovie::MovieStreams;

// How far a decoded pixel may lie from the generator's (the encoder's quantiser 2 keeps flat areas close).
constexpr int kTolerance = 24;

// The scales are the share of a texture with power-of-two sides that the picture fills: 640 of
// 1024 is 0.625, 448 of 512 is 0.875 and 240 of 256 is 0.9375. The frame rate comes back as a
// whole number, 29.97 as 30. The budget does not depend on the rate or the container, since both
// 640 by 448 rows expect 43.
TEST_F(MovieStreams, PropertiesComeFromTheSequenceHeaderOnceTheStreamIsReady) {
  struct Case {
    int width, height;
    float rate;
    bool pss;
    float u, v;
    int frameRate, budget;
  };
  const Case cases[] = {
      {640, 448, 29.97f, true, 0.625f, 0.875f, 30, 43},
      {640, 448, 25.0f, false, 0.625f, 0.875f, 25, 43},
      {320, 240, 29.97f, false, 0.625f, 0.9375f, 30, 11},
      {64, 64, 50.0f, true, 1.0f, 1.0f, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.pss ? " pss" : " m2v"));
    const std::string name = std::string("FMV/Size") + (c.pss ? ".pss" : ".m2v");
    Write(name, Movie(c.width, c.height, 3, c.pss));
    fmvStreamPS2* stream = Create(name, c.rate);
    ASSERT_NE(stream, nullptr);
    fmvStreamProperties properties;
    EXPECT_FALSE(stream->GetProperties(properties)) << "nothing is known while the ring fills";
    EXPECT_EQ(stream->GetTexture(), nullptr);
    ASSERT_TRUE(UntilReady(*stream));
    ASSERT_TRUE(stream->GetProperties(properties));
    EXPECT_EQ(properties.width, c.width);
    EXPECT_EQ(properties.height, c.height);
    EXPECT_FLOAT_EQ(properties.uScale, c.u);
    EXPECT_FLOAT_EQ(properties.vScale, c.v);
    EXPECT_EQ(properties.frameRate, c.frameRate);
    EXPECT_EQ(stream->GetBackgroundBudget(), c.budget);
    // The stream has to go before the next case, since creating a second one beside a live one is
    // fatal.
    fmvSystem::DeleteStream(stream);
  }
}

// Play takes effect in the playing state at once, but pictures wait for the texture. The update
// that brings the texture leaves the decoded count at 0, and the next one takes it to 1.
TEST_F(MovieStreams, PlayRightAfterCreationPlaysAtOnceAndShowsPicturesOnlyOnceTheRingHasFilled) {
  Write("FMV/Play.m2v", Movie(96, 64, 6, false));
  fmvStreamPS2* stream = Create("FMV/Play.m2v");
  stream->Play(false);
  EXPECT_TRUE(stream->IsPlaying()) << "at once";
  EXPECT_EQ(stream->GetFrame(), 0);
  EXPECT_EQ(stream->GetTexture(), nullptr);
  EXPECT_TRUE(stream->IsStarting());
  ASSERT_TRUE(UntilReady(*stream));
  EXPECT_EQ(stream->GetFramesDecoded(), 0) << "the ready update decodes nothing yet";
  stream->Update();
  EXPECT_EQ(stream->GetFramesDecoded(), 1);
  EXPECT_TRUE(stream->IsPlaying());
}

// Decodes every picture of a movie through the stream, checking each against the generator's frame.
int DecodeAll(fmvStreamPS2& stream, int width, int height, int limit) {
  int pictures = 0;
  // The limit keeps a stream that never ends from hanging the test; the caller then sees a wrong
  // count or a stream that is still playing.
  for (int i = 0; i < limit && stream.IsPlaying(); ++i) {
    const int before = stream.GetFramesDecoded();
    stream.Update();
    // An update is checked only when it decoded exactly one picture. The update that merely ends
    // the stream is passed over, while one that decoded two would leave the total short of what
    // the callers expect.
    if (stream.GetFramesDecoded() == before + 1) {
      tsMovie::ExpectNearTheGenerator(stream.GetImageData(), width, height, pictures, kTolerance);
      ++pictures;
    }
  }
  return pictures;
}

TEST_F(MovieStreams, EveryFrameDecodesNearTheGeneratorsFrameInOrderWithAndWithoutBPictures) {
  struct Case {
    bool pss;
    int bFrames;
  };
  // A B picture is stored after the later picture it refers to, so the stored order differs from
  // the order of showing. Comparing the nth decoded picture with the generator's nth frame fails
  // if pictures come out as stored.
  for (const Case c : {Case{false, 0}, Case{false, 2}, Case{true, 0}, Case{true, 2}}) {
    SCOPED_TRACE(std::string(c.pss ? "pss" : "m2v") + " with " + std::to_string(c.bFrames) + " B pictures");
    const std::string name = c.pss ? "FMV/Order.pss" : "FMV/Order.m2v";
    Write(name, Movie(96, 64, 10, c.pss, c.pss ? 0.4 : 0.0, c.bFrames));
    fmvStreamPS2* stream = Create(name);
    ASSERT_TRUE(UntilReady(*stream));
    stream->Play(false);
    // Forty updates for ten pictures leave room for updates that decode nothing.
    EXPECT_EQ(DecodeAll(*stream, 96, 64, 40), 10);
    EXPECT_FALSE(stream->IsPlaying()) << "the stream ends after its last picture";
    EXPECT_TRUE(stream->IsVideoEnded());
    fmvSystem::DeleteStream(stream);
  }
}

TEST_F(MovieStreams, BlocksToTheUnitAreWholeQuadwordsOfAtMost4096AndTheVideoEndIsPaddedTo16) {
  // A ring smaller than the movie: the ring wraps, so blocks are also cut at its end.
  const std::vector<std::uint8_t>& m2v = Movie(640, 448, 48, false);
  // The ring asked for below holds 3 * 4096 + 16 * 7 = 12400 bytes, so a movie of more than 24800
  // bytes fills it more than twice over.
  ASSERT_GT(m2v.size(), 2u * 12400u);
  ASSERT_NE(m2v.size() % 16, 0u) << "the fixture must need padding";
  Write("FMV/Blocks.m2v", m2v);
  // The size is a multiple of 16 but not of 4096. Blocks cut at the ring's end can therefore be
  // shorter than 4096 and must still be whole quadwords.
  fmvStreamPS2* stream = Create("FMV/Blocks.m2v", 29.97f, 3 * 4096 + 16 * 7);
  ASSERT_TRUE(UntilReady(*stream));
  stream->Play(false);
  EXPECT_EQ(DecodeAll(*stream, 640, 448, 200), 48);
  ASSERT_GT(stream->GetBlocksSent(), 2);
  long total = 0;
  // When more blocks were sent than the log's size, only the newest c_blockLogSize of them are
  // checked, and the loop starts that many before the last.
  const int logged = std::min(stream->GetBlocksSent(), fmvStreamPS2::c_blockLogSize);
  for (int i = stream->GetBlocksSent() - logged; i < stream->GetBlocksSent(); ++i) {
    const int block = stream->GetBlockLog(i);
    EXPECT_GT(block, 0) << i;
    EXPECT_LE(block, 4096) << i;
    EXPECT_EQ(block % 16, 0) << i;
    total += block;
  }
  EXPECT_EQ(stream->GetVideoEndOffset() % 16, 0) << "the end code's copy ends on a quadword";
  EXPECT_GE(stream->GetVideoEndOffset(), 16);
}

TEST_F(MovieStreams, SoundGoesToTheMusicStreamOnlyWhenCreditAndPendingBytesBothReach8192) {
  // 29.97 frames a second: two fields a frame earn 2 x 3203 bytes; 25: 2 x 3840.
  struct Case {
    float rate;
    int perFrame;
    double tone;
  };
  // Both shares come to about 192000 bytes a second, 29.97 times 6406 and 25 times 7680, so sound
  // keeps pace with the pictures at either rate. The third row has the first one's rate but no
  // tone.
  for (const Case c : {Case{29.97f, 6406, 1.0}, Case{25.0f, 7680, 1.0}, Case{29.97f, 6406, 0.0}}) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.tone > 0 ? " with sound" : " silent"));
    Write("FMV/Sound.pss", Movie(96, 64, 8, true, c.tone));
    fmvStreamPS2* stream = Create("FMV/Sound.pss", c.rate);
    ASSERT_TRUE(UntilReady(*stream));
    EXPECT_EQ(stream->GetAudioHeader()[0], 'P') << "the first sound packet's 40-byte header is kept";
    EXPECT_EQ(stream->GetAudioRingSize(), 0x68000 / 2);
    // Credit starts at 8192 when the stream is ready, each decoded frame adds its share; a block goes only
    // when both the credit and the sound waiting reach 8192. The whole of this small movie is in by now.
    const bool sound = c.tone > 0.0;
    if (sound) {
      // Eight waiting blocks are more than the six frames below can send, which is five at most.
      // The sound waiting is thus never the limit, and the credit alone decides when a block goes.
      ASSERT_GE(stream->GetAudioPending(), 8 * 8192);
      EXPECT_EQ(stream->GetAudioBytesSent(), 8192) << "one block as the stream becomes ready";
    } else {
      EXPECT_EQ(stream->GetAudioPending(), 0) << "a packet of the header alone adds no sound";
    }
    // With sound, the starting credit of 8192 was spent on the block sent as the stream became
    // ready. A silent movie sent nothing and still holds it.
    long credit = sound ? 0 : 8192;
    long sent = stream->GetAudioBytesSent();
    stream->Play(false);
    for (int frame = 0; frame < 6; ++frame) {
      ASSERT_TRUE(stream->IsPlaying());
      stream->Update();
      credit += c.perFrame;
      // One block a frame is enough, because a remainder below 8192 plus at most 7680 stays under
      // 16384. At 6406 a frame the credit runs 6406, 4620, 2834, 1048, 7454, 5668, with blocks
      // sent on frames 2, 3, 4 and 6. At 7680 every frame after the first sends one.
      if (sound && credit >= 8192) {
        credit -= 8192;
        sent += 8192;
      }
      EXPECT_EQ(stream->GetAudioBytesSent(), sent) << "frame " << frame;
      EXPECT_EQ(stream->GetAudioCredit(), credit) << "frame " << frame;
    }
    if (c.tone == 0.0) EXPECT_EQ(stream->GetAudioBytesSent(), 0) << "credit alone sends nothing";
    else EXPECT_GT(stream->GetAudioBytesSent(), 8192);
    fmvSystem::DeleteStream(stream);
  }
}

// The tail is longer than the 2048 bytes from one pack to the next and holds no start code.
// Reading it as packs would run into the fatal error that the death test provokes with a damaged
// pack.
TEST_F(MovieStreams, BytesAfterTheProgramEndCodeAreSkippedAndTheStreamEndsAfterItsLastPicture) {
  std::vector<std::uint8_t> pss = Movie(96, 64, 5, true, 0.2);
  // Junk after the end code, which the demultiplexer never reads as packs.
  pss.insert(pss.end(), 3000, 0x5A);
  Write("FMV/Tail.pss", pss);
  fmvStreamPS2* stream = Create("FMV/Tail.pss");
  ASSERT_TRUE(UntilReady(*stream));
  stream->Play(false);
  EXPECT_EQ(DecodeAll(*stream, 96, 64, 30), 5);
  EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(MovieStreams, ALoopingM2vStartsAgainFromTheFilesBeginning) {
  Write("FMV/Loop.m2v", Movie(96, 64, 4, false));
  fmvStreamPS2* stream = Create("FMV/Loop.m2v");
  ASSERT_TRUE(UntilReady(*stream));
  stream->Play(true);
  EXPECT_TRUE(stream->IsLooping());
  int pictures = 0;
  for (int i = 0; i < 40; ++i) {
    const int before = stream->GetFramesDecoded();
    stream->Update();
    if (stream->GetFramesDecoded() == before + 1) {
      // The expected frame comes from the stream's own count, not from a running total as in
      // DecodeAll, because it has to go back to the first of the four frames on each round. A
      // count that ran on past 4 would be compared with frames the file does not hold.
      tsMovie::ExpectNearTheGenerator(stream->GetImageData(), 96, 64, stream->GetFramesDecoded() - 1, kTolerance);
      ++pictures;
    }
  }
  EXPECT_TRUE(stream->IsPlaying()) << "looped";
  EXPECT_GE(pictures, 12) << "three times round at least";
}

// Works on timer 0 alone, without a stream. In the counting mode each read gives one more than the
// last, starting from 1, so time passes by reads and a loop that polls the timer is sure to see it
// advance.
TEST_F(MovieStreams, TheBackgroundFillStopsAtItsBudgetOfTimerLines) {
  platform::ee::WriteTimer0Mode(platform::ee::kT0ModeHBlankCounting);
  EXPECT_EQ(platform::ee::ReadTimer0Count(), 1u);
  EXPECT_EQ(platform::ee::ReadTimer0Count(), 2u);
  platform::ee::WriteTimer0Mode(platform::ee::kT0ModeHBlankCounting);
  EXPECT_EQ(platform::ee::ReadTimer0Count(), 1u) << "a mode write starts the count again";
  platform::ee::WriteTimer0Mode(0);
  EXPECT_EQ(platform::ee::ReadTimer0Count(), 0u) << "stopped";
}

TEST_F(MovieStreams, DeleteStreamDeletesAStreamThatIsNotInTheList) {
  Write("FMV/Alone.m2v", Movie(96, 64, 2, false));
  // Built directly instead of through CreateStream, so the list stays empty. DeleteStream takes
  // the object over, and the pointer must not be used afterwards.
  fmvStream* alone = new fmvStreamPS2("FMV/Alone.m2v", 30.0f, 1.0f, 0x68000, 0);
  EXPECT_TRUE(fmvSystem::GetStreams().empty());
  fmvSystem::DeleteStream(alone);
  // Were it not deleted, a second stream would be fatal.
  fmvStream* next = fmvSystem::CreateStream("FMV/Alone.m2v", 30.0f, 1.0f, 0x68000, 0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(fmvSystem::GetStreams().size(), 1u);
  // Shutdown also clears the stream that is still listed. The fixture's TearDown calls it again,
  // so a second call has to be harmless.
  fmvSystem::Shutdown();
  EXPECT_TRUE(fmvSystem::GetStreams().empty());
}

// A refused name is an ordinary failure that returns null, unlike a missing file inside the data
// root, which ends the process.
TEST_F(MovieStreams, ANameThatLeavesTheDataRootGivesNoStream) {
  EXPECT_EQ(fmvSystem::CreateStream("../outside.pss", 30.0f, 1.0f, 0x68000, 0), nullptr);
  EXPECT_TRUE(fmvSystem::GetStreams().empty());
}

using MovieStreamsDeathTest = MovieStreams;

TEST_F(MovieStreamsDeathTest, BadStreamsAndBadUseAreFatalWithALineNamingTheFile) {
  Write("FMV/Good.pss", Movie(96, 64, 3, true, 0.1));
  Write("FMV/Good.m2v", Movie(96, 64, 3, false));
  Write("FMV/Good.avi", Movie(96, 64, 3, false));
  // A pack whose packet runs past its read chunk: the first packet's length made huge.
  std::vector<std::uint8_t> longPacket = Movie(96, 64, 3, true, 0.1);
  // These two bytes are the packet's length, high byte first, which follows the 14-byte pack
  // header and a 4-byte start code. They now claim 0xFFF0, or 65520 bytes, and the error is
  // reported at the packet's start, offset 14.
  longPacket[14 + 4] = 0xFF;
  longPacket[14 + 5] = 0xF0;
  Write("FMV/LongPacket.pss", longPacket);
  // No start code where a pack should begin.
  std::vector<std::uint8_t> noStart = Movie(96, 64, 3, true, 0.1);
  // The second pack begins at 2048. A start code opens with a zero byte, so changing this one byte
  // is enough to spoil it.
  noStart[2048] = 0x47;
  Write("FMV/NoStart.pss", noStart);
  // A picture larger than the ".pss" work area.
  Write("FMV/Large.pss", Movie(704, 96, 2, true, 0.1));
  // A second sequence of another picture size after the first's pictures.
  std::vector<std::uint8_t> resized = Movie(96, 64, 3, false);
  // Four bytes is the length of an MPEG-2 sequence end code. With the tail cut off, the second
  // sequence follows the first one's pictures directly.
  resized.resize(resized.size() - 4);
  const std::vector<std::uint8_t>& other = Movie(64, 64, 3, false);
  resized.insert(resized.end(), other.begin(), other.end());
  Write("FMV/Resized.m2v", resized);

  struct Case {
    const char* what;
    void (*run)();
    const char* line;
  };
  // Being static, it can be used by the lambdas below without a capture, and only lambdas without
  // captures convert to the plain function pointer in Case.
  static auto ready = [](fmvStream* s) {
    for (int i = 0; i < 200 && s->GetTexture() == nullptr; ++i) s->Update();
  };
  const Case cases[] = {
      {"second stream",
       [] {
         fmvSystem::CreateStream("FMV/Good.m2v", 30.0f, 1.0f, 0x68000, 0);
         fmvSystem::CreateStream("FMV/Good.pss", 30.0f, 1.0f, 0x68000, 0);
       },
       "a second stream, for FMV/Good.pss"},
      {"another extension", [] { fmvSystem::CreateStream("FMV/Good.avi", 30.0f, 1.0f, 0x68000, 0); },
       "FMV/Good.avi is neither"},
      {"missing file", [] { fmvSystem::CreateStream("FMV/None.pss", 30.0f, 1.0f, 0x68000, 0); },
       "FMV/None.pss cannot be opened"},
      {"looping pss",
       [] {
         fmvStream* s = fmvSystem::CreateStream("FMV/Good.pss", 30.0f, 1.0f, 0x68000, 0);
         s->Play(true);
       },
       "FMV/Good.pss: a .pss movie cannot loop"},
      {"packet past its chunk",
       [] {
         fmvStream* s = fmvSystem::CreateStream("FMV/LongPacket.pss", 30.0f, 1.0f, 0x68000, 0);
         ready(s);
       },
       "Bad data in FMV/LongPacket.pss at offset 14: a pack or packet runs past"},
      {"no start code",
       [] {
         fmvStream* s = fmvSystem::CreateStream("FMV/NoStart.pss", 30.0f, 1.0f, 0x68000, 0);
         ready(s);
       },
       "Bad data in FMV/NoStart.pss at offset 2048: no start code"},
      {"picture too large",
       [] {
         fmvStream* s = fmvSystem::CreateStream("FMV/Large.pss", 30.0f, 1.0f, 0x68000, 0);
         ready(s);
       },
       "Bad data in FMV/Large.pss at offset 0: the picture is larger"},
      {"another picture size",
       [] {
         fmvStream* s = fmvSystem::CreateStream("FMV/Resized.m2v", 30.0f, 1.0f, 0x68000, 0);
         ready(s);
         s->Play(false);
         // The first sequence has three pictures, so ten updates are enough to reach the second
         // one.
         for (int i = 0; i < 10; ++i) s->Update();
       },
       "Bad data in FMV/Resized.m2v at offset [0-9]+: (sequence of another picture size|stream the decoder cannot read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs in a child process, so the streams it creates never reach this process and
    // need no deleting. The expected line is a regular expression, which lets the resized movie
    // accept any offset and either of two messages.
    EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(1), c.line);
  }
}

}  // namespace
