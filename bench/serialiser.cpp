// Tokenising a multi-megabyte database text file with the block serialiser: every block entered and left,
// every value read as a word, from a memory stream and from a deflated member of an open zip archive, as the
// game reads its data. Beside it, memcpy of the same bytes in the same run: the floor of any reader.
// Figures are MB/s of file bytes.
#include "files/PK_Directory.h"
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "files/PK_TextMemoryInputStream.h"
#include "tests/support/TS_DataWriter.h"
#include "tests/support/TS_ZipWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kInstanceCount = 40000;

std::string DatabaseText() {
  ts::DataWriter w(false);
  w.Version(3507).Includes({"Bench.tmd"});
  w.Begin("FileDictionary");
  w.Begin("Unit");
  for (const char* label : {"Name", "Health", "Speed", "Position", "Weights"}) w.Line().String(label).NewLine();
  w.End();
  w.End();
  w.Begin("Instances");
  for (int id = 1; id <= kInstanceCount; ++id) {
    w.Instance("Unit", static_cast<std::uint16_t>(id % 60000 + 1));
    w.Value().String("unit number " + std::to_string(id)).NewLine();
    w.Value().Int(100 + id % 50).NewLine();
    w.Value().Float(0.5f * static_cast<float>(id % 7)).NewLine();
    w.Value().Float(static_cast<float>(id)).Float(2.5f).Float(-1.0f).NewLine();
    w.Value().Int(3).Float(0.25f).Float(0.5f).Float(0.75f).NewLine();
    w.End();
  }
  w.End();
  return w.Bytes();
}

struct Fixture {
  Fixture() : text(DatabaseText()) {
    pkDirectory::Instance().Reset();
    ts::ZipWriter writer;
    writer.Add("Bench.tdb", text, ts::ZipWriter::kDeflated);
    zip = writer.Build();
    archive = std::make_unique<pkxEmbeddedZipArchive>(zip.data(), static_cast<int>(zip.size()));
  }
  std::string text;
  std::string zip;
  std::unique_ptr<pkxEmbeddedZipArchive> archive;
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

// Every block and every token of the content below the current point, as a reader that does not know the
// classes takes them: a word that is a block header is read again by BeginBlock. The count of tokens read.
long WalkBlock(pkSerialiser& serialiser) {
  long tokens = 0;
  qorString word;
  while (!serialiser.BlockEnded()) {
    const int at = serialiser.Tell();
    serialiser.Word(word);
    ++tokens;
    if (!word.empty() && word[0] == '~') {
      serialiser.Seek(at);
      qorString instance;
      serialiser.BeginBlock(word.substr(1), &instance);
      tokens += WalkBlock(serialiser);
      serialiser.EndBlock(word.substr(1));
    }
    if (!serialiser.Good()) break;
  }
  return tokens;
}

long Walk(pkStream& stream) {
  pkSerialiser serialiser(stream);
  unsigned version = 0;
  serialiser.Serialise(version);
  const long tokens = WalkBlock(serialiser);
  return tokens;  // the end of the data leaves the stream bad
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}

// Walks the text through a fresh stream from `open` on every iteration.
template <class Open>
void WalkEach(benchmark::State& state, Open open) {
  for (auto _ : state) {
    auto stream = open();
    const long tokens = Walk(*stream);
    if (tokens < kInstanceCount) {
      state.SkipWithError("the text did not read to its end");
      break;
    }
    benchmark::DoNotOptimize(tokens);
  }
  Report(state, Files().text.size());
}

void BM_SerialiserTextMemory(benchmark::State& state) {
  const std::string& text = Files().text;
  WalkEach(state,
           [&] { return std::make_unique<pkTextMemoryInputStream>(text.data(), static_cast<int>(text.size()), true); });
}

void BM_SerialiserTextZipMember(benchmark::State& state) {
  Files();
  WalkEach(state, [] { return std::make_unique<pkTextFileInputStream>("Bench.tdb"); });
}

void BM_ReferenceMemcpy(benchmark::State& state) {
  const std::string& text = Files().text;
  std::vector<char> copy(text.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  Report(state, text.size());
}

BENCHMARK(BM_SerialiserTextMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialiserTextZipMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("database text of %d objects: %.2f MB; target: 100 MB/s or more\n", kInstanceCount,
              static_cast<double>(Files().text.size()) / 1e6);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
