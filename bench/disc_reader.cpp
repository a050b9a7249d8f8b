// Sequential reading of a 32 MB file of an ISO-9660 image through the disc back end (the disc reader's
// requests to the IOP module, which reads the image file), buffered in 64 KB reads and unbuffered in 1 MB
// reads, against reading the same bytes of the image file with plain read() in the same pieces. The ratios
// (disc back end time / read() time) are printed at the end.
#include "files/PK_CDVDReader.h"
#include "files/PK_FileRepCDVD.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_IsoImage.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBigFileBytes = 32 << 20;
constexpr int kBufferedChunk = 64 << 10;
constexpr int kUnbufferedChunk = 1 << 20;

std::string g_imagePath;
long g_bigFileOffset = 0;
std::uint8_t* g_chunk = nullptr;

// The disc: an image file holding one 32 MB file, in the drive, with the disc reader started on it.
void SetUpDisc() {
  std::string folder =
      std::filesystem::temp_directory_path().string() + "/robots-bench-disc-" + std::to_string(getpid());
  std::filesystem::create_directories(folder + "/IOP");
  std::FILE* module = std::fopen((folder + "/IOP/TwoPakkel.irx").c_str(), "wb");
  std::fputs("host-irx TwoPakkel.irx\n", module);
  std::fclose(module);

  tsIsoImage iso;
  iso.AddFile("BIG.BIN", tsIsoImage::Pattern(kBigFileBytes, 1));
  std::vector<std::uint8_t> image = iso.Build();
  g_bigFileOffset = static_cast<long>(iso.SectorOf("BIG.BIN")) * 2048;
  g_imagePath = folder + "/game.iso";
  std::FILE* out = std::fopen(g_imagePath.c_str(), "wb");
  std::fwrite(image.data(), 1, image.size(), out);
  std::fclose(out);

  qorMemoryManager_Startup();
  platform::host::SetDataRoot(folder.c_str());
  platform::cdvd::InsertImage(g_imagePath.c_str());
  g_qorUseFinalMedia = true;
  osIRXManager_PS2_Startup();
  pkCDReader_StartUp();
  void* block = qorMallocRelease(kUnbufferedChunk + 64);
  g_chunk = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(block) + 63) & ~std::uintptr_t{63});
}

void BM_DiscBackEnd_Buffered(benchmark::State& state) {
  for (auto _ : state) {
    pkFileRepCDVD* file = new pkFileRepCDVD();
    if (!file->Open("/BIG.BIN", "rb")) state.SkipWithError("cannot open BIG.BIN");
    long total = 0;
    while (int read = file->Read(g_chunk, 1, kBufferedChunk)) total += read;
    if (total != kBigFileBytes) state.SkipWithError("short read");
    delete file;
  }
  state.SetBytesProcessed(state.iterations() * kBigFileBytes);
}

void BM_DiscBackEnd_Unbuffered(benchmark::State& state) {
  for (auto _ : state) {
    pkFileRepCDVD* file = new pkFileRepCDVD();
    if (!file->Open("/BIG.BIN", "rbn")) state.SkipWithError("cannot open BIG.BIN");
    while (file->Read(g_chunk, kUnbufferedChunk, 1) == 1) {
    }
    if (file->Tell() != kBigFileBytes) state.SkipWithError("short read");
    delete file;
  }
  state.SetBytesProcessed(state.iterations() * kBigFileBytes);
}

// The reference, in the same pieces as the back end's caller.
void BM_PlainRead(benchmark::State& state) {
  const long chunk = state.range(0);
  for (auto _ : state) {
    int descriptor = open(g_imagePath.c_str(), O_RDONLY);
    lseek(descriptor, g_bigFileOffset, SEEK_SET);
    long total = 0;
    while (total < kBigFileBytes) {
      long want = kBigFileBytes - total < chunk ? kBigFileBytes - total : chunk;
      ssize_t read = ::read(descriptor, g_chunk, static_cast<std::size_t>(want));
      if (read <= 0) break;
      total += read;
    }
    close(descriptor);
    if (total != kBigFileBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * kBigFileBytes);
}

BENCHMARK(BM_DiscBackEnd_Buffered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscBackEnd_Unbuffered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(kBufferedChunk)->Arg(kUnbufferedChunk)->Unit(benchmark::kMillisecond);

class DiscRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void PrintDiscRatio(const DiscRatioReporter& reporter, const std::string& engine, const std::string& reference) {
  auto e = reporter.times.find(engine);
  auto r = reporter.times.find(reference);
  if (e == reporter.times.end() || r == reporter.times.end() || r->second <= 0.0) return;
  std::printf("  %-28s / %-22s = %6.2f\n", engine.c_str(), reference.c_str(), e->second / r->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SetUpDisc();
  DiscRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTime ratios, disc back end / plain read() of the same 32 MB (1 is as fast as read()):\n");
  PrintDiscRatio(reporter, "BM_DiscBackEnd_Buffered", "BM_PlainRead/65536");
  PrintDiscRatio(reporter, "BM_DiscBackEnd_Unbuffered", "BM_PlainRead/1048576");
  std::filesystem::remove_all(std::filesystem::path(g_imagePath).parent_path());
  benchmark::Shutdown();
  return 0;
}
