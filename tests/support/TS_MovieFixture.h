// Movies for the decoder's and the movie streams' tests, encoded by ffmpeg from the sample movies' generator as
// the disc's are (with or without B pictures, as ".m2v" or muxed into ".pss"), a stream that serves a movie's
// picture bytes to the decoder through DMA channel 4 in blocks of at most 4,096 bytes, as the movie streams do,
// the comparison of a decoded picture with the generator's frame, and a heap in low memory for the streams' DMA.
// Header-only.
#pragma once
#include "foundation/support/QOR_MemoryManager.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ipu/IPU_Mpeg.h"
#include "tests/support/TS_ChildProcess.h"
#include "tools/movies/TL_MovieFrames.h"
#include "tools/movies/TL_PssMux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace tsMovie {

// The generator's frames encoded as the disc's movies are; B pictures when `bFrames` is above 0.
inline std::vector<std::uint8_t> EncodeM2v(int width, int height, int frames, int bFrames = 0) {
  char folder[] = "/tmp/robots-movie-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string raw = std::string(folder) + "/frames.rgb";
  const std::string m2v = std::string(folder) + "/movie.m2v";
  {
    std::ofstream out(raw, std::ios::binary);
    const tl::MovieFrames generator(width, height);
    for (int k = 0; k < frames; ++k) {
      const std::vector<std::uint8_t> rgb = generator.Frame(k);
      out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
  }
  const std::string command = "ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " + std::to_string(width) + "x" +
                              std::to_string(height) + " -r 30 -i " + raw + " -c:v mpeg2video -q:v 2 -bf " +
                              std::to_string(bFrames) +
                              " -threads 1 -fflags +bitexact -flags +bitexact -f mpeg2video " + m2v;
  std::string output;
  const int status = testsupport::RunCommand(command, output);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  std::ifstream in(m2v, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The encoder leaves out the sequence end code, which lets the decoder give the last pictures: the disc's
  // tool appends it, and so does this.
  tl::PssMux::CloseSequence(bytes);
  std::remove(raw.c_str());
  std::remove(m2v.c_str());
  rmdir(folder);
  return bytes;
}

// A decoder fed from `bytes` by DMA, a block per request, and the pictures it decodes.
class DecoderFeed {
 public:
  static constexpr int c_blockBytes = 4096;

  DecoderFeed(const std::vector<std::uint8_t>& bytes, int maxWidth, int maxHeight)
      : m_bytes(bytes), m_workSize(sceMpegWorkAreaSize(maxWidth, maxHeight)) {
    m_work.resize(static_cast<std::size_t>(m_workSize));
    m_block = static_cast<std::uint8_t*>(platform::ee::AllocateLow(c_blockBytes));
    sceMpegInit();
    EXPECT_EQ(sceMpegCreate(&mp, m_work.data(), m_workSize), 0);
    sceMpegAddCallback(&mp, sceMpegCbNodata, &DecoderFeed::NoData, this);
  }
  ~DecoderFeed() { sceMpegDelete(&mp); }
  DecoderFeed(const DecoderFeed&) = delete;
  DecoderFeed& operator=(const DecoderFeed&) = delete;

  // The next picture into `pixels` (sized for the picture); the decoder's answer.
  int Next(std::vector<std::uint32_t>& pixels, int width, int height) {
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return sceMpegGetPicture(&mp, pixels.data(), (width / 16) * (height / 16));
  }
  int Requests() const { return m_requests; }
  // The next block from the first byte again, as a looping stream reads its file anew.
  void Rewind() { m_at = 0; }
  std::size_t Sent() const { return m_at; }

  sceMpeg mp;

 private:
  static int NoData(sceMpeg*, const sceMpegCbDataStr*, void* user) {
    DecoderFeed& feed = *static_cast<DecoderFeed*>(user);
    ++feed.m_requests;
    if (feed.m_at >= feed.m_bytes.size()) {
      sceMpegGetPictureAbort(&feed.mp);
      return 0;
    }
    // Whole quadwords: the last block is padded with zeros.
    const std::size_t left = feed.m_bytes.size() - feed.m_at;
    const std::size_t bytes = left < c_blockBytes ? left : c_blockBytes;
    std::memset(feed.m_block, 0, c_blockBytes);
    std::memcpy(feed.m_block, feed.m_bytes.data() + feed.m_at, bytes);
    feed.m_at += bytes;
    const std::uint32_t quadwords = static_cast<std::uint32_t>((bytes + 15) / 16);
    platform::dma::WriteRegister(platform::dma::kD4_MADR, platform::ee::BusAddress(feed.m_block));
    platform::dma::WriteRegister(platform::dma::kD4_QWC, quadwords);
    platform::dma::WriteRegister(platform::dma::kD4_CHCR, 0x101);
    return 1;
  }

  const std::vector<std::uint8_t>& m_bytes;
  int m_workSize;
  std::vector<std::uint8_t> m_work;
  std::uint8_t* m_block;
  std::size_t m_at = 0;
  int m_requests = 0;
};

// The largest difference of one channel between a decoded pixel (red in the low byte) and the generator's.
inline int Difference(std::uint32_t pixel, const tl::MovieRgb& expected) {
  const int r = static_cast<int>(pixel & 0xFF);
  const int g = static_cast<int>((pixel >> 8) & 0xFF);
  const int b = static_cast<int>((pixel >> 16) & 0xFF);
  return std::max({std::abs(r - expected.r), std::abs(g - expected.g), std::abs(b - expected.b)});
}

// Reads the picture at the square's middle and the middle of each bar on a row the square is not on, against
// the generator's frame.
inline void ExpectNearTheGenerator(const std::uint32_t* pixels, int width, int height, int frame, int tolerance) {
  const tl::MovieFrames generator(width, height);
  int sx = 0;
  int sy = 0;
  generator.SquareAt(frame, sx, sy);
  std::vector<std::pair<int, int>> points = {{sx + 16, sy + 16}};
  const int row = sy >= height / 2 ? 8 : height - 8;
  for (int bar = 0; bar < tl::MovieFrames::c_barCount; ++bar) {
    const int x = bar * width / tl::MovieFrames::c_barCount + width / tl::MovieFrames::c_barCount / 2;
    if (x >= sx - 8 && x < sx + tl::MovieFrames::c_squareSize + 8 && row >= sy - 8 && row < sy + 40) continue;
    points.emplace_back(x, row);
  }
  for (const auto& [x, y] : points) {
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
    EXPECT_LE(Difference(pixel, generator.Pixel(frame, x, y)), tolerance)
        << "frame " << frame << " at (" << x << ", " << y << "): 0x" << std::hex << pixel;
    EXPECT_EQ(pixel >> 24, 0x80u) << "opaque";
  }
}

// While it lives, the engine's heap requests are mapped below 4 GiB (and never given back: a test's worth). Its
// release hook stays for the process: blocks it gave may be freed by objects that outlive it, and are ignored.
class LowHeap {
 public:
  LowHeap() {
    if (!s_freeHooked) {
      s_previousFree = qorSetDeallocateCallback(&LowHeap::Free);
      s_freeHooked = true;
    }
    s_previousAllocate = qorSetAllocateCallback(&LowHeap::Allocate);
  }
  ~LowHeap() { qorSetAllocateCallback(s_previousAllocate); }
  LowHeap(const LowHeap&) = delete;
  LowHeap& operator=(const LowHeap&) = delete;

 private:
  static constexpr std::size_t c_arenaBytes = std::size_t{64} << 20;
  // Bump allocation from low arenas, 64-byte aligned; a request larger than what is left starts a new arena.
  static void* Allocate(unsigned size) {
    const std::size_t bytes = (static_cast<std::size_t>(size) + 63) & ~std::size_t{63};
    if (s_arena == nullptr || s_used + bytes > s_arenaSize) {
      s_arenaSize = std::max(c_arenaBytes, bytes);
      s_arena = static_cast<std::uint8_t*>(platform::ee::AllocateLow(s_arenaSize));
      s_used = 0;
      Arenas().emplace_back(s_arena, s_arenaSize);
    }
    void* block = s_arena + s_used;
    s_used += bytes != 0 ? bytes : 64;
    return block;
  }
  static void Free(void* pointer) {
    if (pointer == nullptr) return;
    for (const auto& [start, bytes] : Arenas()) {
      if (pointer >= start && pointer < start + bytes) return;
    }
    s_previousFree(pointer);
  }
  static std::vector<std::pair<std::uint8_t*, std::size_t>>& Arenas() {
    static std::vector<std::pair<std::uint8_t*, std::size_t>> arenas;
    return arenas;
  }
  static inline std::uint8_t* s_arena = nullptr;
  static inline std::size_t s_arenaSize = 0;
  static inline std::size_t s_used = 0;
  static inline qorAllocateCallback s_previousAllocate = nullptr;
  static inline qorDeallocateCallback s_previousFree = nullptr;
  static inline bool s_freeHooked = false;
};

// The generator's movie of that size, as an ".m2v" (with B pictures when asked) or muxed with `seconds` of
// tone (none: no sound packets) into a ".pss"; made once per process and kept.
inline const std::vector<std::uint8_t>& Movie(int width, int height, int frames, bool pss, double toneSeconds = 0.0,
                                              int bFrames = 0) {
  static std::map<std::string, std::vector<std::uint8_t>> made;
  const std::string key = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(frames) +
                          (pss ? "p" : "m") + std::to_string(toneSeconds) + "b" + std::to_string(bFrames);
  auto found = made.find(key);
  if (found != made.end()) return found->second;
  std::vector<std::uint8_t> bytes = EncodeM2v(width, height, frames, bFrames);
  if (pss) bytes = tl::PssMux::Mux(bytes, toneSeconds > 0.0 ? tl::PssMux::Tone(toneSeconds, 440.0) : std::vector<std::uint8_t>{}, 0);
  return made.emplace(key, std::move(bytes)).first->second;
}

}  // namespace tsMovie
