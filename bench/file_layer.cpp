// Reading every member of a multi-megabyte zip archive through the engine's archive layer beside plain zlib
// raw inflate of the same members, and the text serialiser's parse rate beside a bare strtol/strtod scan of
// the same text, measured in the same run; the throughputs and ratios are printed at the end.
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_ZipWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Member sizes as the disc's archives hold them: small data files up to large scene streams (8 MB in all).
constexpr int kMemberCount = 24;
constexpr std::size_t kMemberSizes[] = {16 * 1024, 64 * 1024, 256 * 1024, 1024 * 1024};
constexpr std::size_t kLargestMember = 1024 * 1024;
constexpr int kTextBlocks = 6000;

// Game-like text: words, names and numbers, compressible as the disc's data files are.
std::string BenchFiles_Member(unsigned seed, std::size_t size) {
  static const char* const words[] = {"Actor", "Position", "Rotation", "Scale", "Texture", "wall", "robot",
                                      "Gizmite", "Health", "Speed", "true", "false", "~Mesh", "{", "}", "\t"};
  std::mt19937 random(seed);
  std::string data;
  data.reserve(size + 64);
  while (data.size() < size) {
    data += words[random() % 16];
    data += ' ';
    if (random() % 3 == 0) data += std::to_string(random() % 100000) + "\n";
  }
  data.resize(size);
  return data;
}

struct BenchArchive {
  std::string bytes;
  std::vector<std::string> names;
  std::vector<std::size_t> dataOffsets;
  std::vector<std::size_t> compressedSizes;
  std::size_t totalBytes = 0;
  pkxEmbeddedZipArchive* archive = nullptr;
};

const BenchArchive& BenchFiles_Archive() {
  static BenchArchive made = [] {
    BenchArchive a;
    ts::ZipWriter writer;
    std::vector<std::string> members;
    for (int i = 0; i < kMemberCount; ++i) {
      a.names.push_back("levels/level" + std::to_string(i) + "/data.txt");
      members.push_back(BenchFiles_Member(static_cast<unsigned>(i), kMemberSizes[i % 4]));
      writer.Add(a.names.back(), members.back(), ts::ZipWriter::kDeflated);
      a.totalBytes += members.back().size();
    }
    a.bytes = writer.Build();
    for (int i = 0; i < kMemberCount; ++i) {
      a.dataOffsets.push_back(writer.DataOffset(static_cast<std::size_t>(i)));
      a.compressedSizes.push_back(ts::ZipWriter::Deflate(members[static_cast<std::size_t>(i)]).size());
    }
    a.archive = new pkxEmbeddedZipArchive(a.bytes.data(), static_cast<int>(a.bytes.size()));
    return a;
  }();
  return made;
}

void BM_ZipArchive_ReadAllMembers(benchmark::State& state) {
  const BenchArchive& archive = BenchFiles_Archive();
  std::vector<char> out(kLargestMember);
  for (auto _ : state) {
    for (const std::string& name : archive.names) {
      pkFile file(name.c_str(), "rb");
      const int size = static_cast<int>(file.Size());
      if (file.Read(out.data(), 1, size) != size) state.SkipWithError("short read");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(archive.totalBytes));
}

void BenchFiles_ZlibInflate(benchmark::State& state, bool checkCrc) {
  const BenchArchive& archive = BenchFiles_Archive();
  std::vector<unsigned char> out(kLargestMember);
  for (auto _ : state) {
    for (std::size_t i = 0; i < archive.names.size(); ++i) {
      z_stream stream{};
      inflateInit2(&stream, -MAX_WBITS);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archive.bytes.data() + archive.dataOffsets[i]));
      stream.avail_in = static_cast<uInt>(archive.compressedSizes[i]);
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      if (inflate(&stream, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
      if (checkCrc) benchmark::DoNotOptimize(crc32(0, out.data(), static_cast<uInt>(stream.total_out)));
      inflateEnd(&stream);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(archive.totalBytes));
}

void BM_ZipArchive_ZlibReference(benchmark::State& state) {
  BenchFiles_ZlibInflate(state, false);
}

void BM_ZipArchive_ZlibWithCrcReference(benchmark::State& state) {
  BenchFiles_ZlibInflate(state, true);
}

// A file of blocks of labelled values, as the data files are.
const std::string& BenchFiles_Text() {
  static const std::string text = [] {
    ts::SerialiserWriter writer(false);
    for (int i = 0; i < kTextBlocks; ++i) {
      const std::string instance = "node" + std::to_string(i);
      writer.BeginBlock("Node", &instance);
      writer.Label("Id").Int(i).NewLine();
      writer.Label("Position").Float(i * 0.5f).Float(-1.25f).Float(1000.0f + i).NewLine();
      writer.Label("Flags").UInt(0x1000u + static_cast<unsigned>(i)).NewLine();
      writer.Label("Texture").String("textures/wall" + std::to_string(i % 50) + ".tga").NewLine();
      writer.EndBlock();
    }
    return writer.Bytes();
  }();
  return text;
}

void BM_TextSerialiser_Parse(benchmark::State& state) {
  const std::string& text = BenchFiles_Text();
  for (auto _ : state) {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
    pkSerialiser serialiser(stream);
    qorString instance, texture;
    int id = 0;
    float x = 0, y = 0, z = 0;
    unsigned flags = 0;
    for (int i = 0; i < kTextBlocks; ++i) {
      serialiser.BeginBlock("Node", &instance);
      serialiser.TextLabel("Id").Serialise(id).TextNewLine();
      serialiser.TextLabel("Position").Serialise(x).Serialise(y).Serialise(z).TextNewLine();
      serialiser.TextLabel("Flags").Serialise(flags).TextNewLine();
      serialiser.TextLabel("Texture").StringData(texture).TextNewLine();
      serialiser.EndBlock("Node");
    }
    if (!serialiser.Good() || id != kTextBlocks - 1) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(x + y + z + static_cast<float>(flags));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The least any reader of the text must do: find the tokens and convert the numbers.
void BM_TextSerialiser_StrtolReference(benchmark::State& state) {
  const std::string& text = BenchFiles_Text();
  for (auto _ : state) {
    double sum = 0;
    const char* p = text.c_str();
    while (*p) {
      while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
      if (!*p) break;
      char* end = nullptr;
      if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-') {
        sum += std::strtod(p, &end);
        p = end;
      } else {
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_ZipArchive_ReadAllMembers)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZipArchive_ZlibReference)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZipArchive_ZlibWithCrcReference)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TextSerialiser_Parse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TextSerialiser_StrtolReference)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the median throughput of each benchmark while the console shows the usual table.
class FilesMedianRecorder : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      const auto bytes = run.counters.find("bytes_per_second");
      if (bytes != run.counters.end()) m_megabytesPerSecond[run.run_name.function_name] = bytes->second.value / 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double MBs(const std::string& name) const {
    const auto found = m_megabytesPerSecond.find(name);
    return found != m_megabytesPerSecond.end() ? found->second : 0.0;
  }

private:
  std::map<std::string, double> m_megabytesPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
  // The engine's heap, as in the game: inflated members and string buffers come from its pools.
  qorStartupRunTimeEnvironment();
  // Repetitions of the engine and of its reference take turns, so that a busy machine weighs on both alike.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  FilesMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  const double zip = recorder.MBs("BM_ZipArchive_ReadAllMembers");
  const double zlib = recorder.MBs("BM_ZipArchive_ZlibReference");
  const double zlibCrc = recorder.MBs("BM_ZipArchive_ZlibWithCrcReference");
  const double parse = recorder.MBs("BM_TextSerialiser_Parse");
  const double scan = recorder.MBs("BM_TextSerialiser_StrtolReference");
  std::printf("\nthroughput (median, MB/s of uncompressed data or text)\n");
  if (zip > 0 && zlib > 0) {
    std::printf("  zip members through pkFile      %8.1f\n", zip);
    std::printf("  plain zlib raw inflate          %8.1f   ratio %.3f (target >= 0.9)\n", zlib, zip / zlib);
    if (zlibCrc > 0) std::printf("  zlib raw inflate + CRC-32       %8.1f   ratio %.3f\n", zlibCrc, zip / zlibCrc);
  }
  if (parse > 0 && scan > 0) {
    std::printf("  text serialiser parse           %8.1f\n", parse);
    std::printf("  bare strtol/strtod token scan   %8.1f   ratio %.3f\n", scan, parse / scan);
  }
  return 0;
}
