/*
 * Tests the sound cue source and its controller: finding the samples in a file's bytes, cloning,
 * loading by name, and the start and stop hooks during playback. SampleFile builds the bytes and
 * Take hands them to a source directly, so only the file test needs a folder on disk. The
 * controller tests share a one-second source and compare the hooks heard as one string, which
 * checks their order as well as their number.
 */
#include "animation/ANX_AnimationSound.h"

#include "animation/ANX_AnimationSoundController.h"
#include "animation/ANX_SoundSampleFormat.h"
#include "tests/animation/AN_RuleSourceFixture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace an_test {
namespace {

// A file of `size` bytes with a "data" tag at `tagAt` whose size field reads `chunkSize`.
std::string SampleFile(int size, int tagAt, std::uint32_t chunkSize) {
  // The filler byte occurs nowhere in "data", so the only tag is the one placed below.
  std::string bytes(static_cast<std::size_t>(size), '\x11');
  if (tagAt >= 0) {
    bytes.replace(static_cast<std::size_t>(tagAt), 4, "data");
    // The size is written low byte first and cut off at the file's end: a tag at 1996 of 2000 gets
    // no size bytes at all.
    for (int i = 0; i < 4 && tagAt + 4 + i < size; ++i) {
      bytes[static_cast<std::size_t>(tagAt + 4 + i)] = static_cast<char>((chunkSize >> (8 * i)) & 0xFFu);
    }
  }
  return bytes;
}

void Take(anxAnimationSoundSource& source, const std::string& bytes) {
  std::unique_ptr<char[]> buffer(new char[bytes.size() + 1]);
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  // The source takes ownership of the buffer and is told the file's size, without the spare byte
  // allocated above.
  source.TakeBuffer(std::move(buffer), static_cast<int>(bytes.size()));
}

// Counts the hooks, in order.
class ListeningController : public anxAnimationSoundController {
 public:
  using anxAnimationSoundController::anxAnimationSoundController;
  // The hooks only append a word and do not call the base class, so the string is a plain log.
  void startPlaying() override { heard += "start "; }
  void stopPlaying() override { heard += "stop "; }
  std::string heard;
};

TEST(SoundCueSource, SamplesAreTheFirstAlignedDataChunkThatFitsTheBuffer) {
  struct Case {
    const char* what;
    int size, tagAt;
    std::uint32_t chunkSize;
    std::int64_t samples;
    int dataAt;  // -1: not found
  };
  // Samples take 2 bytes and begin 8 bytes after the tag, so a tag at 36 puts them at 44 and 1000
  // bytes make 500. The oversized chunk is cut to the 2000 - 44 = 1956 bytes left, or 978 samples.
  // A tag at 1992 is still found, with its data pointer at the buffer's very end and no samples.
  const Case cases[] = {
      {"a chunk of 1000 bytes", 2000, 36, 1000, 500, 44},
      {"a tag off the 4-byte steps", 2000, 38, 1000, 0, -1},
      {"a tag in the last 8 bytes", 2000, 1996, 1000, 0, -1},
      {"a tag whose size field just fits", 2000, 1992, 0, 0, 2000},
      {"a size past the buffer", 2000, 36, 0xFFFFFFF0u, 978, 44},
      {"no tag at all", 2000, -1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    anxAnimationSoundSource source;
    Take(source, SampleFile(c.size, c.tagAt, c.chunkSize));
    EXPECT_EQ(source.GetBufferSize(), c.size) << c.what;
    EXPECT_EQ(source.GetSampleCount(), c.samples) << c.what;
    if (c.dataAt < 0) {
      EXPECT_EQ(source.GetSampleData(), nullptr) << c.what;
    } else {
      EXPECT_EQ(source.GetSampleData(), source.GetBuffer() + c.dataAt) << c.what;
    }
  }
  anxAnimationSoundSource twoSeconds;
  // The length comes from the whole file at 88200 bytes a second, header included: 176400 bytes
  // are exactly 2 seconds.
  Take(twoSeconds, SampleFile(176400, anxSoundSampleFormat::kDataTagOffset, 176400 - 44));
  EXPECT_FLOAT_EQ(twoSeconds.GetLength(), 2.0f);
}

TEST(SoundCueSource, CopiesOwnTheirFile) {
  auto source = std::make_unique<anxAnimationSoundSource>();
  source->SetName("step");
  source->SetFileName("Anim/Step.wav");
  Take(*source, SampleFile(2000, 36, 1000));
  std::unique_ptr<anAnimationSource> clone(source->Clone());
  // The original goes before the first check, so the clone cannot pass by leaning on its buffer.
  source.reset();
  auto* copy = static_cast<anxAnimationSoundSource*>(clone.get());
  EXPECT_EQ(copy->GetName(), "step");
  EXPECT_EQ(copy->GetFileName(), "Anim/Step.wav");
  EXPECT_EQ(copy->GetBufferSize(), 2000);
  EXPECT_EQ(copy->GetSampleCount(), 500);
  // The sample pointer must point into the copy's own buffer, not into the original's.
  ASSERT_EQ(copy->GetSampleData(), copy->GetBuffer() + 44);
  EXPECT_EQ(copy->GetBuffer()[36], 'd');
  EXPECT_EQ(copy->GetMemorySize().GetCost(11), 2000);
}

class SoundCueFile : public RuleSourceTest {};

TEST_F(SoundCueFile, BlocksLoadTheNamedFileAndAMissingFileLeavesNoBuffer) {
  tsTempDataRoot folder;
  folder.Write("Anim/Step.wav", SampleFile(88200, 36, 88200 - 44));
  // This source gets names but no buffer, so the bytes found after the round trip must have been
  // read from the file.
  anxAnimationSoundSource source;
  source.SetName("step");
  source.SetFileName("Anim/Step.wav");
  for (const bool binary : {false, true}) {
    std::unique_ptr<anAnimationSource> read = RoundTrip(source, binary);
    auto* loaded = dynamic_cast<anxAnimationSoundSource*>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), "step");
    EXPECT_EQ(loaded->GetBufferSize(), 88200);
    EXPECT_FLOAT_EQ(loaded->GetLength(), 1.0f);
    EXPECT_EQ(loaded->GetSampleCount(), (88200 - 44) / 2);
    // A failed load drops the buffer held before, but the length keeps its old value.
    loaded->SetFileName("Anim/Missing.wav");
    EXPECT_FALSE(loaded->loadSound());
    EXPECT_EQ(loaded->GetBuffer(), nullptr);
    EXPECT_FLOAT_EQ(loaded->GetLength(), 1.0f);
  }
}

class SoundCueController : public ::testing::Test {
 protected:
  // 88200 bytes last 1.0 s whatever the chunk size says, so the update steps below are fractions
  // of the whole length.
  SoundCueController() { Take(m_source, SampleFile(88200, 36, 1000)); }
  // Declared before the controller that receives its address, so it is built first and destroyed
  // last.
  anxAnimationSoundSource m_source;  // 1.0 s
  ListeningController m_controller{&m_source, nullptr};
};

TEST_F(SoundCueController, ALoopSignalsStopThenStartAtEachWrap) {
  m_controller.SetPlaybackType(anAnimationPlaybackType_Loop);
  m_controller.SetPlaying(true);
  m_controller.Update(0.4f);
  EXPECT_EQ(m_controller.heard, "start ");
  m_controller.Update(0.4f);
  m_controller.heard.clear();
  // The third step reaches 1.2 s and wraps to 0.2; the log was cleared so that only the wrap is
  // heard.
  m_controller.Update(0.4f);
  EXPECT_NEAR(m_controller.GetTime(), 0.2f, 1e-6f);
  EXPECT_EQ(m_controller.heard, "stop start ");
  EXPECT_TRUE(m_controller.IsSoundPlaying());
}

TEST_F(SoundCueController, OnceOrHeldSoundsStopAtTheirEnd) {
  for (const anAnimationPlaybackType type : {anAnimationPlaybackType_Once, anAnimationPlaybackType_Hold}) {
    m_controller.heard.clear();
    m_controller.SetPlaybackType(type);
    m_controller.SetPlaying(true);
    m_controller.Update(0.6f);
    // Passes the end at 1.2 s: Once returns to 0, while Hold stays at 1.0.
    m_controller.Update(0.6f);
    EXPECT_EQ(m_controller.heard, "start stop ") << type;
    EXPECT_FALSE(m_controller.IsPlaying());
    EXPECT_FLOAT_EQ(m_controller.GetTime(), type == anAnimationPlaybackType_Once ? 0.0f : 1.0f);
    // Puts the time back to the start before the next type is tried.
    m_controller.SetTime(0.0f);
  }
}

TEST_F(SoundCueController, APauseFromOutsideLastsOneUpdateAndABackwardsRunIsSilent) {
  m_controller.SetPlaybackType(anAnimationPlaybackType_PingPong);
  m_controller.SetPlaying(true);
  m_controller.SetPaused(true);
  // The pause does not hold back this step: time advances by the full 0.25 s and the pause is gone
  // afterwards.
  m_controller.Update(0.25f);
  EXPECT_FALSE(m_controller.IsPaused());
  EXPECT_FLOAT_EQ(m_controller.GetTime(), 0.25f);
  EXPECT_EQ(m_controller.heard, "start ");
  // The turn at the end runs backwards without sound, and the next turn plays again.
  m_controller.Update(1.0f);
  EXPECT_TRUE(m_controller.IsBackwards());
  EXPECT_FLOAT_EQ(m_controller.GetTime(), 0.75f);
  // 0.75 - 1.0 passes the start, so the run turns forwards and the sound starts again.
  m_controller.Update(1.0f);
  EXPECT_FALSE(m_controller.IsBackwards());
  EXPECT_EQ(m_controller.heard, "start stop start ");
}

}  // namespace
}  // namespace an_test
