#include "platform/ipu/IPU_Mpeg.h"
#include "tests/platform/ipu/TS_MovieFixture.h"
#include "tests/support/TS_PlatformReset.h"
#include "tools/movies/TL_MovieFrames.h"

#include <gtest/gtest.h>

namespace {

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

// The points a picture is read at: the square's middle and the middle of each bar on a row the square is not on.
void ExpectNearTheGenerator(const std::vector<std::uint32_t>& pixels, int frame) {
  const tl::MovieFrames generator(kWidth, kHeight);
  int sx = 0;
  int sy = 0;
  generator.SquareAt(frame, sx, sy);
  std::vector<std::pair<int, int>> points = {{sx + 16, sy + 16}};
  const int row = sy >= kHeight / 2 ? 8 : kHeight - 8;
  for (int bar = 0; bar < tl::MovieFrames::c_barCount; ++bar) {
    const int x = bar * kWidth / tl::MovieFrames::c_barCount + kWidth / tl::MovieFrames::c_barCount / 2;
    if (x >= sx - 8 && x < sx + tl::MovieFrames::c_squareSize + 8 && row >= sy - 8 && row < sy + 40) continue;
    points.emplace_back(x, row);
  }
  for (const auto& [x, y] : points) {
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * kWidth + x];
    EXPECT_LE(tsMovie::Difference(pixel, generator.Pixel(frame, x, y)), kTolerance)
        << "frame " << frame << " at (" << x << ", " << y << "): 0x" << std::hex << pixel;
    EXPECT_EQ(pixel >> 24, 0x80u) << "opaque";
  }
}

TEST_F(Decoder, EveryPictureDecodesNearTheGeneratorsFrameInDisplayOrder) {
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
    EXPECT_GE(feed.Requests(), static_cast<int>(m2v.size() / tsMovie::DecoderFeed::c_blockBytes));
  }
}

TEST_F(Decoder, AResetStartsAgainFromTheSequenceHeader) {
  const std::vector<std::uint8_t> m2v = tsMovie::EncodeM2v(kWidth, kHeight, 4, 2);
  tsMovie::DecoderFeed feed(m2v, kWidth, kHeight);
  std::vector<std::uint32_t> pixels;
  for (int k = 0; k < 3; ++k) ASSERT_EQ(feed.Next(pixels, kWidth, kHeight), 0);
  // A looping stream: reset in the middle, the file read from its start again.
  sceMpegReset(&feed.mp);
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
  for (std::size_t i = 12; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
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
  for (int k = 0; k < 50 && result == 0; ++k) result = feed.Next(pixels, kWidth, kHeight);
  EXPECT_NE(result, 0);
}

}  // namespace
