/*
 * Decodes short generated video streams and compares the pictures with the frames they were made
 * from. tsMovie encodes a stream, a DecoderFeed supplies its bytes to the decoder, and each call
 * of Next yields one picture or an error code. The decoder's size, frame count and error details
 * are read through feed.mp. Other tests restart a stream halfway, or feed streams that are damaged
 * or do not fit the sizes given.
 */
#include "platform/ipu/IPU_Mpeg.h"
#include "tests/support/TS_MovieFixture.h"
#include "tests/support/TS_PlatformReset.h"
#include "tools/movies/TL_MovieFrames.h"

#include <gtest/gtest.h>

namespace {

// Both sizes are multiples of 16, which makes whole macroblocks: 6 across and 4 down.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kFrames = 12;
// How far a decoded pixel may lie from the generator's at the points the tests read (the encoder's
// quantiser 2 keeps flat areas within a few steps).
constexpr int kTolerance = 24;

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override { tsResetPlatform(); }
  void TearDown() override { tsResetPlatform(); }
};

void ExpectNearTheGenerator(const std::vector<std::uint32_t>& pixels, int frame) {
  tsMovie::ExpectNearTheGenerator(pixels.data(), kWidth, kHeight, frame, kTolerance);
}

TEST_F(Decoder, EveryPictureDecodesNearTheGeneratorsFrameInDisplayOrder) {
  // Without B pictures, coded order and display order are the same. With two between the others, a
  // B picture is coded after the later picture it refers to, so the decoder has to put them back
  // in order.
  for (const int bFrames : {0, 2}) {
    SCOPED_TRACE(bFrames);
    const std::vector<std::uint8_t> m2v = tsMovie::EncodeM2v(kWidth, kHeight, kFrames, bFrames);
    ASSERT_GT(m2v.size(), 64u);
    tsMovie::DecoderFeed feed(m2v, kWidth, kHeight);
    std::vector<std::uint32_t> pixels;
    for (int k = 0; k < kFrames; ++k) {
      ASSERT_EQ(feed.Next(pixels, kWidth, kHeight), 0) << "picture " << k << ": " << (feed.mp.error ? feed.mp.error : "");
      EXPECT_EQ(feed.mp.width, kWidth);
      EXPECT_EQ(feed.mp.height, kHeight);
      ExpectNearTheGenerator(pixels, k);
    }
    EXPECT_EQ(feed.Next(pixels, kWidth, kHeight), sceMpegErrorAborted) << "the end: no more data";
    EXPECT_EQ(feed.mp.frameCount, kFrames);
    EXPECT_EQ(feed.Sent(), m2v.size());
    // The division rounds down, so a last block that is partly filled does not affect this lower
    // bound.
    EXPECT_GE(feed.Requests(), static_cast<int>(m2v.size() / tsMovie::DecoderFeed::c_blockBytes));
  }
}

TEST_F(Decoder, AResetStartsAgainFromTheSequenceHeader) {
  const std::vector<std::uint8_t> m2v = tsMovie::EncodeM2v(kWidth, kHeight, 4, 2);
  tsMovie::DecoderFeed feed(m2v, kWidth, kHeight);
  std::vector<std::uint32_t> pixels;
  // Three of four pictures, so the reset comes while the stream is unfinished.
  for (int k = 0; k < 3; ++k) ASSERT_EQ(feed.Next(pixels, kWidth, kHeight), 0);
  // A looping stream: reset in the middle, the file read from its start again.
  sceMpegReset(&feed.mp);
  // Both steps are needed: the reset clears the decoder's state, and the rewind makes the feed
  // begin at the sequence header again.
  feed.Rewind();
  EXPECT_EQ(feed.mp.frameCount, 0);
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(feed.Next(pixels, kWidth, kHeight), 0);
    ExpectNearTheGenerator(pixels, k);
  }
}

TEST_F(Decoder, PicturesTheWorkAreaOrTheStreamDoNotAllowAreBadData) {
  const std::vector<std::uint8_t> small = tsMovie::EncodeM2v(kWidth, kHeight, 2);
  const std::vector<std::uint8_t> large = tsMovie::EncodeM2v(kWidth + 32, kHeight, 2);
  std::vector<std::uint8_t> mixed = small;
  mixed.insert(mixed.end(), large.begin(), large.end());
  std::vector<std::uint8_t> garbled = small;
  // The first 12 bytes stay intact, so the stream still opens with a valid start code and picture
  // size, and the damage is met further in.
  for (std::size_t i = 12; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
  // The widths are chosen so that each row meets a different check. In the second, the work area
  // is 128 wide and holds both sizes, so it is the change from 96 to 128 in mid-stream that is
  // refused.
  const struct {
    const char* name;
    const std::vector<std::uint8_t>* bytes;
    int workWidth;
    int askWidth;
    const char* error;
  } cases[] = {
      {"larger than the work area", &large, kWidth, kWidth + 32, "sequence larger than the work area"},
      {"another size", &mixed, kWidth + 32, kWidth, "sequence of another picture size"},
      {"other macroblocks asked for", &small, kWidth, kWidth + 32, "picture of another size than asked for"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tsMovie::DecoderFeed feed(*c.bytes, c.workWidth, kHeight);
    std::vector<std::uint32_t> pixels;
    int result = 0;
    // Several calls, because the mixed stream begins with good pictures and fails when its second
    // sequence is reached.
    for (int k = 0; k < 8 && result == 0; ++k) result = feed.Next(pixels, c.askWidth, kHeight);
    EXPECT_EQ(result, sceMpegErrorBadData);
    ASSERT_NE(feed.mp.error, nullptr);
    EXPECT_STREQ(feed.mp.error, c.error);
    EXPECT_GE(feed.mp.errorOffset, 0);
    EXPECT_EQ(feed.Next(pixels, c.askWidth, kHeight), sceMpegErrorBadData) << "refused from then on";
  }
  // Damaged bytes never crash the decoder: pictures, bad data or the end.
  tsMovie::DecoderFeed feed(garbled, kWidth, kHeight);
  std::vector<std::uint32_t> pixels;
  int result = 0;
  // The stream was made from two frames, so a result still 0 after 50 calls would mean that
  // decoding does not come to an end.
  for (int k = 0; k < 50 && result == 0; ++k) result = feed.Next(pixels, kWidth, kHeight);
  EXPECT_NE(result, 0);
}

}  // namespace
