// One 640 x 448 movie picture, from program-stream bytes to 32-bit texture pixels: the pack demultiplexed, the
// video handed to the image-processing unit's decoder in 4,096-byte DMA blocks, the picture decoded and
// converted. The movie is the sample movies' generator encoded as the disc's are (ffmpeg, quantiser 2, no B
// pictures), muxed with a tone. Printed beside the display's budget, one frame at 29.97 frames a second, as
// a ratio (picture time / frame time): below 1 a movie keeps its rate.
#include "platform/ipu/IPU_Mpeg.h"
#include "tests/support/TS_MovieFixture.h"
#include "tests/support/TS_PlatformReset.h"
#include "tools/movies/TL_PssMux.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 448;
constexpr int kFrames = 60;

}  // namespace

int main() {
  tsResetPlatform();
  const std::vector<std::uint8_t> m2v = tsMovie::EncodeM2v(kWidth, kHeight, kFrames);
  if (m2v.empty()) {
    std::printf("movie_picture: ffmpeg made no movie\n");
    return 1;
  }
  const std::vector<std::uint8_t> pss = tl::PssMux::Mux(m2v, tl::PssMux::Tone(kFrames / 30.0, 440.0), 0);
  std::vector<std::uint32_t> pixels;
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    // The demultiplexing, as a stream does it, into the bytes the unit is fed.
    std::vector<std::uint8_t> video;
    tl::PssMux::DemuxVideo(pss.data(), static_cast<int>(pss.size()), video);
    int pictures = 0;
    {
      tsMovie::DecoderFeed feed(video, kWidth, kHeight);
      while (feed.Next(pixels, kWidth, kHeight) == 0) ++pictures;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pictures != kFrames) {
      std::printf("movie_picture: %d pictures of %d decoded\n", pictures, kFrames);
      return 1;
    }
    best = std::min(best, seconds / pictures);
  }
  const double frame = 1.0 / 29.97;
  std::printf("movie picture %dx%d (demux to convert): %.3f ms; a frame at 29.97 fps: %.3f ms; ratio %.3f\n", kWidth,
              kHeight, best * 1000.0, frame * 1000.0, best / frame);
  return 0;
}
