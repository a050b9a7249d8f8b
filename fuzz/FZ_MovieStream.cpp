// Any bytes as a movie file, to their end: as a ".pss" program stream, demultiplexed whole, its video packets
// then decoded; and as an ".m2v" elementary stream decoded straight. The decoder takes the bytes in blocks of
// at most 4,096 through DMA channel 4, as the movie streams send them, and decodes pictures until the data
// ends or the decoder reports bad data (at most 64 pictures, of at most 640 x 512, of the size the first sequence
// header gives).
// Then the bytes go through the game's own movie stream, as the files "FMV/FUZZ.PSS" and "FMV/FUZZ.M2V" of a
// folder standing in for the disc: read in chunks, a ".pss" demultiplexed by the stream into its video and sound
// rings (an ".m2v" copied into the video ring), the ring's blocks sent to the unit whenever its decoder asks,
// played until the stream ends (at most 64 pictures). Bad data ends a stream in the fatal path, which the
// harness survives; the stream's destructor runs on the way out.
#include "files/PK_Directory.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/host/HOST_Options.h"
#include "platform/ipu/IPU_Mpeg.h"
#include "tools/movies/TL_PssMux.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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

// The engine's large blocks from memory below 4 GiB, which DMA channel 4 reads by its bus address: each block
// of at least 16 KiB is a low mapping of its power-of-two size class, kept and handed out again once freed (the
// stream asks for the same few sizes input after input). Smaller blocks take the engine's own way.
class LowBlocks {
 public:
  static void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    s_previousAllocate = qorSetAllocateCallback(&LowBlocks::Allocate);
    s_previousFree = qorSetDeallocateCallback(&LowBlocks::Free);
  }

 private:
  static constexpr std::size_t c_smallest = 16 * 1024;

  static void* Allocate(unsigned size) {
    if (size < c_smallest) return s_previousAllocate(size);
    std::size_t bytes = c_smallest;
    while (bytes < size) bytes <<= 1;
    std::vector<void*>& free = Free()[bytes];
    void* block = nullptr;
    if (!free.empty()) {
      block = free.back();
      free.pop_back();
    } else {
      block = platform::ee::AllocateLow(bytes);
    }
    Live()[block] = bytes;
    return block;
  }
  static void Free(void* pointer) {
    if (pointer == nullptr) return;
    auto live = Live().find(pointer);
    if (live == Live().end()) {
      s_previousFree(pointer);
      return;
    }
    Free()[live->second].push_back(pointer);
    Live().erase(live);
  }
  static std::map<std::size_t, std::vector<void*>>& Free() {
    static std::map<std::size_t, std::vector<void*>> free;
    return free;
  }
  static std::unordered_map<void*, std::size_t>& Live() {
    static std::unordered_map<void*, std::size_t> live;
    return live;
  }

  static inline qorAllocateCallback s_previousAllocate = nullptr;
  static inline qorDeallocateCallback s_previousFree = nullptr;
};

// The folder that stands in for the disc, made once and removed when the process ends.
class StreamFolder {
 public:
  StreamFolder() {
    char pattern[] = "/tmp/robots-fuzz-movie-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) {
      std::perror("FZ_MovieStream: mkdtemp");
      std::abort();
    }
    m_folder = folder;
    std::filesystem::create_directories(m_folder + "/FMV");
    s_folder = m_folder;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(s_folder, ignored);
    });
    platform::host::SetDataRoot(m_folder.c_str());
    pkDirectory::Instance().Reset();
  }
  void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(m_folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  std::string m_folder;
  static inline std::string s_folder;
};

// A small ring (wrapping often) and the game's rate; the updates a stream gets at most.
constexpr int kRingBytes = 0x8000;
constexpr float kFrameRate = 29.97f;
constexpr int kMaxUpdates = 400;

const char* g_streamName = nullptr;
int g_streamsRun = 0;
int g_streamsFailed = 0;
int g_streamPictures = 0;

void PlayStream(const std::uint8_t*, std::size_t) {
  ++g_streamsRun;
  std::unique_ptr<fmvStream> stream(new fmvStreamPS2(g_streamName, kFrameRate, 1.0f, kRingBytes, 0));
  stream->Play(false);
  auto* ps2 = static_cast<fmvStreamPS2*>(stream.get());
  for (int i = 0; i < kMaxUpdates && stream->IsPlaying() && ps2->GetFramesDecoded() < kMaxPictures; ++i)
    stream->Update();
  g_streamPictures += ps2->GetFramesDecoded();
}

void Stream(const StreamFolder& folder, const char* name, const std::uint8_t* data, std::size_t size) {
  folder.Write(name, data, size);
  g_streamName = name;
  if (!fzRunSurvivingFatalErrors(PlayStream, data, size)) ++g_streamsFailed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::vector<std::uint8_t> video;
  if (!tl::PssMux::DemuxVideo(data, static_cast<int>(size), video)) ++g_demuxErrors;
  ++g_demuxed;
  Decode(video);
  Decode(bytes);

  LowBlocks::Install();
  static const StreamFolder folder;
  static const bool started = (fmvSystem::Startup(true), true);
  (void)started;
  Stream(folder, "FMV/FUZZ.PSS", data, size);
  Stream(folder, "FMV/FUZZ.M2V", data, size);
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("movies demultiplexed: %d (bad data: %d), pictures decoded: %d, decodes ending in bad data: %d\n",
              g_demuxed, g_demuxErrors, g_pictures, g_decodeErrors);
  std::printf("movie streams played: %d (ended in the fatal path: %d), pictures: %d\n", g_streamsRun,
              g_streamsFailed, g_streamPictures);
}
