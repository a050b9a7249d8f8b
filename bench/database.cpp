// Loading a generated database of 10,000 objects in its text and its binary form, each beside a plain read
// of the same file through the file layer (the floor that any parse stands on), measured in the same run.
// Figures are MB/s of file bytes; the file sizes are printed too.
#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_DataWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Ids are written as 16-bit values and the leader link as a signed one, whose largest value is
// this count less one, so the count cannot pass 32,768.
constexpr int kObjectCount = 10000;

// One run of writer calls yields both forms, as the flag is handed to the writer. Each field is
// its type and label, its default if it has one, and then a hint, which is written even when
// empty.
std::string Dictionary(bool binary) {
  ts::DataWriter w(binary);
  w.Version(3523).Includes({});
  w.Begin("Dictionary");
  w.Begin("Unit");
  w.Field("String", "Name").String("unit");
  w.Hint("");
  w.Field("Integer", "Health").Int(100);
  w.Hint("Slider(0.000000,1000.000000)");
  w.Field("Float", "Speed").Float(1.0f);
  w.Hint("");
  w.Field("Enum", "Team");
  w.NamedDefault("Red", 0);
  w.Hint("[Red,Blue,Green]");
  w.Field("Point", "Position").Float(0).Float(0).Float(0);
  w.Hint("");
  w.Field("Color", "Tint").Float(1).Float(1).Float(1).Float(1);
  w.Hint("");
  // A link has no default value here, so its hint follows directly.
  w.Field("Link", "Leader");
  w.Hint("");
  w.Field("FloatArray", "Weights").Int(0);
  w.Hint("");
  w.End();
  w.Begin("Tank");
  // Tank builds on Unit, so a tank instance carries Unit's eight values first and its own two
  // after them.
  w.Line().Word(":Unit").NewLine();
  w.Field("Bool", "Tracked").Bool(true);
  w.Hint("");
  w.Field("Integer", "Armour").Int(50);
  w.Hint("");
  w.End();
  w.End();
  return w.Bytes();
}

std::string Database(bool binary) {
  ts::DataWriter w(binary);
  w.Version(3507).Includes({"Bench.tmd"});
  w.Begin("FileDictionary");
  w.Begin("Unit");
  // These labels fix the order of the values in each instance, so the loop below must write them
  // in the same sequence.
  for (const char* label : {"Name", "Health", "Speed", "Team", "Position", "Tint", "Leader", "Weights"}) {
    w.Line().String(label).NewLine();
  }
  w.End();
  w.Begin("Tank");
  w.Line().String(":Unit").NewLine();
  w.Line().String("Tracked").NewLine();
  w.Line().String("Armour").NewLine();
  w.End();
  w.End();
  w.Begin("Instances");
  for (int id = 1; id <= kObjectCount; ++id) {
    // Ids 3, 6 and so on to 9,999 give 3,333 tanks beside 6,667 units.
    const bool tank = id % 3 == 0;
    w.Instance(tank ? "Tank" : "Unit", static_cast<std::uint16_t>(id));
    w.Value().String("unit " + std::to_string(id)).NewLine();
    w.Value().Int(100 + id % 50).NewLine();
    // Odd ids take the dictionary's default and even ones a stored value, so loading meets both
    // cases: id 7 gets the default speed 1.0, id 6 gets 3.0.
    if (id % 2) {
      w.Default();
    } else {
      w.Value().Float(0.5f * static_cast<float>(id % 7)).NewLine();
    }
    w.Value().Int(id % 3).NewLine();
    w.Value().Float(static_cast<float>(id)).Float(2.5f).Float(-1.0f).NewLine();
    w.Default();
    // Each object links to the one before it; the first, having none, links to itself.
    w.Value().Short(static_cast<std::int16_t>(id > 1 ? id - 1 : 1)).NewLine();
    w.Value().Int(3).Float(0.25f).Float(0.5f).Float(0.75f).NewLine();
    if (tank) {
      w.Value().Bool(false).NewLine();
      w.Value().Int(80).NewLine();
    }
    w.End();
  }
  w.End();
  return w.Bytes();
}

// The files under a temporary data root, written once for the whole run.
struct Fixture {
  Fixture() {
    char pattern[] = "/tmp/robots-bench-XXXXXX";
    folder = mkdtemp(pattern);
    platform::host::SetDataRoot(folder.c_str());
    pkDirectory::Instance().Reset();
    for (bool binary : {false, true}) {
      std::string suffix = binary ? "b" : "t";
      Write("Bench." + suffix + "md", Dictionary(binary));
      std::string database = Database(binary);
      Write("Bench." + suffix + "db", database);
      (binary ? binarySize : textSize) = database.size();
    }
    dbDictionaryManager::Startup(true);
  }
  ~Fixture() {
    // The manager goes down before its files do, and the error_code form of remove_all reports a
    // failed delete without throwing out of the destructor.
    dbDictionaryManager::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string folder;
  std::size_t textSize = 0;
  std::size_t binarySize = 0;
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  // Uses decimal megabytes, and kIsRate divides the total by the elapsed time: 10 loads of a 2 MB
  // file in 0.1 s show as 200.
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void LoadDatabase(benchmark::State& state, bool binary, bool flatten) {
  Fixture& files = Files();
  const char* name = binary ? "Bench.bdb" : "Bench.tdb";
  for (auto _ : state) {
    // The database lives for one iteration, so its teardown is timed along with the load.
    dbDatabase database;
    // Open runs first, and the count catches a load that ended early; SkipWithError only marks the
    // run, so break has to leave the loop.
    if (!database.Open(name, flatten) || database.GetNumObjects() != kObjectCount) {
      state.SkipWithError("the database did not load");
      break;
    }
    benchmark::DoNotOptimize(database.GetObject(kObjectCount));
  }
  Report(state, binary ? files.binarySize : files.textSize);
}

void ReadFile(benchmark::State& state, bool binary) {
  Fixture& files = Files();
  const char* name = binary ? "Bench.bdb" : "Bench.tdb";
  const std::size_t size = binary ? files.binarySize : files.textSize;
  // Allocated once outside the loop, so the floor is just opening, reading and closing the file.
  std::vector<char> buffer(size);
  for (auto _ : state) {
    pkFile file(name, "rb");
    // The whole file is asked for as one element, so anything but 1 counts as a failure.
    if (file.Read(buffer.data(), static_cast<int>(size), 1) != 1) {
      state.SkipWithError("the file did not read");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  Report(state, size);
}

void BM_DatabaseText(benchmark::State& state) {
  LoadDatabase(state, false, false);
}
void BM_DatabaseTextFlattened(benchmark::State& state) {
  LoadDatabase(state, false, true);
}
void BM_DatabaseBinary(benchmark::State& state) {
  LoadDatabase(state, true, false);
}
void BM_DatabaseBinaryFlattened(benchmark::State& state) {
  LoadDatabase(state, true, true);
}
void BM_ReferenceFileReadText(benchmark::State& state) {
  ReadFile(state, false);
}
void BM_ReferenceFileReadBinary(benchmark::State& state) {
  ReadFile(state, true);
}

BENCHMARK(BM_DatabaseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseTextFlattened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFileReadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseBinaryFlattened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFileReadBinary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Builds the files before the first benchmark runs, which keeps their generation out of the
  // timings.
  Fixture& files = Files();
  std::printf("database of %d objects: text %.2f MB, binary %.2f MB\n", kObjectCount,
              static_cast<double>(files.textSize) / 1e6, static_cast<double>(files.binarySize) / 1e6);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
