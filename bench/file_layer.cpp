// Reading every member of a multi-megabyte zip archive through the engine's archive layer beside zlib raw
// inflate of the same members (with and without the CRC-32 check), and the text serialiser's parse rate
// beside a bare strtol/strtod scan of the same text, measured in the same run; the throughputs and ratios
// are printed at the end.
#include "files/PK_ByteReader.h"
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "files/PK_ZipFormat.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_ZipWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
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
  static const char* const words[] = {"Actor",  "Position", "Rotation", "Scale", "Texture", "wall", "robot", "Gizmite",
                                      "Health", "Speed",    "true",     "false", "~Mesh",   "{",    "}",     "\t"};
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
  // Each member as its local header describes it: where its compressed data starts, its sizes and CRC-32.
  std::vector<std::size_t> dataOffsets;
  std::vector<std::uint32_t> compressedSizes;
  std::vector<std::uint32_t> uncompressedSizes;
  std::vector<std::uint32_t> crcs;
  std::size_t totalBytes = 0;
  pkxEmbeddedZipArchive* archive = nullptr;
};

const BenchArchive& BenchFiles_Archive() {
  static BenchArchive made;
  if (made.archive != nullptr) return made;
  ts::ZipWriter writer;
  for (int i = 0; i < kMemberCount; ++i) {
    made.names.push_back("levels/level" + std::to_string(i) + "/data.txt");
    const std::string member = BenchFiles_Member(static_cast<unsigned>(i), kMemberSizes[i % 4]);
    writer.Add(made.names.back(), member, ts::ZipWriter::kDeflated);
    made.totalBytes += member.size();
  }
  made.bytes = writer.Build();
  // The references decode the very bytes the archive holds, found through the members' local headers.
  for (int i = 0; i < kMemberCount; ++i) {
    const std::size_t data = writer.DataOffset(static_cast<std::size_t>(i));
    const std::size_t header = data - pkZipFormat::kLocalHeaderSize - made.names[static_cast<std::size_t>(i)].size();
    pkByteReader fields(made.bytes.data() + header, pkZipFormat::kLocalHeaderSize);
    made.dataOffsets.push_back(data);
    made.crcs.push_back(fields.U32At(pkZipFormat::kLocalCrc));
    made.compressedSizes.push_back(fields.U32At(pkZipFormat::kLocalCompressedSize));
    made.uncompressedSizes.push_back(fields.U32At(pkZipFormat::kLocalUncompressedSize));
  }
  made.archive = new pkxEmbeddedZipArchive(made.bytes.data(), static_cast<int>(made.bytes.size()));
  return made;
}

void BM_ZipArchive_ReadAllMembers(benchmark::State& state) {
  const BenchArchive& archive = BenchFiles_Archive();
  std::vector<char> out(kLargestMember);
  for (auto _ : state) {
    for (const std::string& name : archive.names) {
      pkFile file(name.c_str(), "rb");
      if (!file.IsOpen()) state.SkipWithError("member did not open");
      const int size = static_cast<int>(file.Size());
      if (file.Read(out.data(), 1, size) != size) state.SkipWithError("short read");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(archive.totalBytes));
}

// The least work the engine's read of a member can do: decode its compressed bytes, in place in the same
// block the archive reads them from, into the caller's buffer with room for exactly the member's size, and
// check the result as the engine does (the whole size came out, and, with `checkCrc`, the CRC-32 of the local
// header). The engine checks every inflated member's CRC-32, so zlib + crc32 is the reference its target
// ratio is taken against; plain zlib is printed beside it to show what the check costs.
void BenchFiles_ZlibInflate(benchmark::State& state, bool checkCrc) {
  const BenchArchive& archive = BenchFiles_Archive();
  std::vector<unsigned char> out(kLargestMember);
  for (auto _ : state) {
    for (std::size_t i = 0; i < archive.names.size(); ++i) {
      z_stream stream{};
      inflateInit2(&stream, -MAX_WBITS);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archive.bytes.data() + archive.dataOffsets[i]));
      stream.avail_in = archive.compressedSizes[i];
      stream.next_out = out.data();
      stream.avail_out = archive.uncompressedSizes[i];
      if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_out != archive.uncompressedSizes[i]) {
        state.SkipWithError("inflate failed");
      }
      if (checkCrc && crc32(0, out.data(), static_cast<uInt>(stream.total_out)) != archive.crcs[i]) {
        state.SkipWithError("CRC-32 mismatch");
      }
      inflateEnd(&stream);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(archive.totalBytes));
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

// Many short repetitions of the archive reads and their references, shuffled together: on a machine whose
// load comes and goes, each median then samples the same stretch of time.
BENCHMARK(BM_ZipArchive_ReadAllMembers)->Unit(benchmark::kMillisecond)->Repetitions(45)->MinTime(0.05);
BENCHMARK(BM_ZipArchive_ZlibReference)->Unit(benchmark::kMillisecond)->Repetitions(45)->MinTime(0.05);
BENCHMARK(BM_ZipArchive_ZlibWithCrcReference)->Unit(benchmark::kMillisecond)->Repetitions(45)->MinTime(0.05);
BENCHMARK(BM_TextSerialiser_Parse)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_TextSerialiser_StrtolReference)->Unit(benchmark::kMillisecond)->Repetitions(9);

// Keeps the median throughput of each benchmark, and that of its fastest repetition, while the console shows
// the usual table of aggregates.
class FilesMedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> aggregates;
    for (const Run& run : runs) {
      const auto bytes = run.counters.find("bytes_per_second");
      if (run.run_type == Run::RT_Aggregate) {
        aggregates.push_back(run);
        if (run.aggregate_name == "median" && bytes != run.counters.end()) {
          m_megabytesPerSecond[run.run_name.function_name] = bytes->second.value / 1e6;
        }
      } else if (bytes != run.counters.end() && !run.error_occurred) {
        double& fastest = m_fastestMegabytesPerSecond[run.run_name.function_name];
        if (bytes->second.value / 1e6 > fastest) fastest = bytes->second.value / 1e6;
      }
    }
    if (!aggregates.empty()) ConsoleReporter::ReportRuns(aggregates);
  }
  double MBs(const std::string& name) const { return Find(m_megabytesPerSecond, name); }
  double FastestMBs(const std::string& name) const { return Find(m_fastestMegabytesPerSecond, name); }

 private:
  static double Find(const std::map<std::string, double>& figures, const std::string& name) {
    const auto found = figures.find(name);
    return found != figures.end() ? found->second : 0.0;
  }

  std::map<std::string, double> m_megabytesPerSecond;
  std::map<std::string, double> m_fastestMegabytesPerSecond;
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
  if (zip > 0 && zlibCrc > 0) {
    std::printf("  zip members through pkFile      %8.1f\n", zip);
    std::printf("  zlib raw inflate + CRC-32       %8.1f   ratio %.3f (target >= 0.9)\n", zlibCrc, zip / zlibCrc);
    if (zlib > 0) std::printf("  plain zlib raw inflate, no CRC  %8.1f   ratio %.3f\n", zlib, zip / zlib);
    // Load only ever slows a repetition down, so the fastest ones stay put on a busy machine.
    const double zipFastest = recorder.FastestMBs("BM_ZipArchive_ReadAllMembers");
    const double zlibCrcFastest = recorder.FastestMBs("BM_ZipArchive_ZlibWithCrcReference");
    if (zipFastest > 0 && zlibCrcFastest > 0) {
      std::printf("  fastest repetitions: pkFile %.1f, zlib + CRC-32 %.1f   ratio %.3f\n", zipFastest, zlibCrcFastest,
                  zipFastest / zlibCrcFastest);
    }
  }
  if (parse > 0 && scan > 0) {
    std::printf("  text serialiser parse           %8.1f\n", parse);
    std::printf("  bare strtol/strtod token scan   %8.1f   ratio %.3f\n", scan, parse / scan);
  }
  return 0;
}
