// Any bytes as a movie file, to their end: as a ".pss" program stream, demultiplexed whole, its video packets
// then decoded; and as an ".m2v" elementary stream decoded straight. The decoder takes the bytes in blocks of
// at most 4,096 through DMA channel 4, as the movie streams send them, and decodes pictures until the data
// ends or the decoder reports bad data (at most 64 pictures, of at most 640 x 512, of the size the first sequence
// header gives).
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ipu/IPU_Mpeg.h"
#include "tools/movies/TL_PssMux.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxWidth = 640;
constexpr int kMaxHeight = 512;
constexpr int kMaxPictures = 64;
constexpr std::size_t kBlockBytes = 4096;

int g_demuxed = 0;
int g_demuxErrors = 0;
int g_pictures = 0;
int g_decodeErrors = 0;

struct Feed {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at;
  std::uint8_t* block;
  sceMpeg* mp;
};

int NoData(sceMpeg*, const sceMpegCbDataStr*, void* user) {
  Feed& feed = *static_cast<Feed*>(user);
  if (feed.at >= feed.bytes->size()) {
    sceMpegGetPictureAbort(feed.mp);
    return 0;
  }
  const std::size_t bytes = std::min(kBlockBytes, feed.bytes->size() - feed.at);
  std::memset(feed.block, 0, kBlockBytes);
  std::memcpy(feed.block, feed.bytes->data() + feed.at, bytes);
  feed.at += bytes;
  platform::dma::WriteRegister(platform::dma::kD4_MADR, platform::ee::BusAddress(feed.block));
  platform::dma::WriteRegister(platform::dma::kD4_QWC, static_cast<std::uint32_t>((bytes + 15) / 16));
  platform::dma::WriteRegister(platform::dma::kD4_CHCR, 0x101);
  return 1;
}

std::uint8_t* Block() {
  static std::uint8_t* block = static_cast<std::uint8_t*>(platform::ee::AllocateLow(kBlockBytes));
  return block;
}

// The picture size of the first sequence header in the bytes, as the movie streams read it; false without one.
bool SequenceSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
  for (std::size_t i = 0; i + 7 <= bytes.size(); ++i) {
    if (bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 1 || bytes[i + 3] != 0xB3) continue;
    width = bytes[i + 4] << 4 | bytes[i + 5] >> 4;
    height = (bytes[i + 5] & 0x0F) << 8 | bytes[i + 6];
    return width > 0 && height > 0 && width <= kMaxWidth && height <= kMaxHeight;
  }
  return false;
}

void Decode(const std::vector<std::uint8_t>& bytes) {
  static std::vector<std::uint8_t> work(static_cast<std::size_t>(sceMpegWorkAreaSize(kMaxWidth, kMaxHeight)));
  static std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kMaxWidth) * kMaxHeight);
  int width = 0;
  int height = 0;
  if (!SequenceSize(bytes, width, height)) return;
  sceMpeg mp;
  sceMpegCreate(&mp, work.data(), static_cast<int>(work.size()));
  Feed feed{&bytes, 0, Block(), &mp};
  sceMpegAddCallback(&mp, sceMpegCbNodata, NoData, &feed);
  for (int k = 0; k < kMaxPictures; ++k) {
    const int result = sceMpegGetPicture(&mp, pixels.data(), (width / 16) * (height / 16));
    if (result == sceMpegErrorBadData) {
      ++g_decodeErrors;
      break;
    }
    if (result != 0) break;
    ++g_pictures;
  }
  sceMpegDelete(&mp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::vector<std::uint8_t> video;
  if (!tl::PssMux::DemuxVideo(data, static_cast<int>(size), video)) ++g_demuxErrors;
  ++g_demuxed;
  Decode(video);
  Decode(bytes);
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("movies demultiplexed: %d (bad data: %d), pictures decoded: %d, decodes ending in bad data: %d\n",
              g_demuxed, g_demuxErrors, g_pictures, g_decodeErrors);
}
