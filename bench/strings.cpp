// Strings and the interned lexicon beside the standard library's string and hash map, measured in the same
// run; the ratios (engine time / reference time) are printed at the end.
#include "foundation/support/QOR_String.h"
#include "foundation/support/QOR_StringLexicon.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kNameCount = 100000;

// Names as the data files give them: a family word and a number.
template <typename String>
const std::vector<String>& Names() {
  static const std::vector<String> names = [] {
    static const char* const families[] = {"Actor", "GizmiteSlot", "weapon_attribute", "SceneNode", "Trigger"};
    std::vector<String> made;
    made.reserve(kNameCount);
    char buffer[64];
    for (int i = 0; i < kNameCount; ++i) {
      std::snprintf(buffer, sizeof buffer, "%s_%06d", families[i % 5], i);
      made.emplace_back(buffer);
    }
    return made;
  }();
  return names;
}

// Interning 100,000 new names, then letting them all go.
void BM_Intern_Lexicon(benchmark::State& state) {
  const auto& names = Names<qorString>();
  std::vector<qorStringLexicon> handles;
  handles.reserve(kNameCount);
  for (auto _ : state) {
    for (const qorString& name : names) handles.emplace_back(name);
    benchmark::DoNotOptimize(handles.data());
    handles.clear();
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

void BM_Intern_UnorderedMap(benchmark::State& state) {
  const auto& names = Names<std::string>();
  std::unordered_map<std::string, unsigned> table;
  std::vector<const std::string*> handles;
  handles.reserve(kNameCount);
  for (auto _ : state) {
    for (const std::string& name : names) {
      auto entry = table.try_emplace(name, 0).first;
      ++entry->second;
      handles.push_back(&entry->first);
    }
    benchmark::DoNotOptimize(handles.data());
    for (const std::string* name : handles) {
      auto entry = table.find(*name);
      if (--entry->second == 0) table.erase(entry);
    }
    handles.clear();
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

// Taking and dropping a handle on each of N names that are already interned (100,000, and 500: about as
// many as the program interns).
void BM_Lookup_Lexicon(benchmark::State& state) {
  const auto& all = Names<qorString>();
  const std::vector<qorString> names(all.begin(), all.begin() + state.range(0));
  std::vector<qorStringLexicon> held(names.begin(), names.end());
  for (auto _ : state) {
    for (const qorString& name : names) {
      qorStringLexicon handle(name);
      benchmark::DoNotOptimize(&handle.GetString());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Lookup_UnorderedMap(benchmark::State& state) {
  const auto& all = Names<std::string>();
  const std::vector<std::string> names(all.begin(), all.begin() + state.range(0));
  std::unordered_map<std::string, unsigned> table;
  for (const std::string& name : names) table.emplace(name, 1);
  for (auto _ : state) {
    for (const std::string& name : names) {
      auto entry = table.find(name);
      ++entry->second;
      benchmark::DoNotOptimize(&entry->first);
      if (--entry->second == 0) table.erase(entry);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Copying a handle: a lookup of the held text, never a copy of it.
void BM_Copy_Lexicon(benchmark::State& state) {
  const qorStringLexicon original(qorString("weapon_attribute_000123"));
  for (auto _ : state) {
    qorStringLexicon copy(original);
    benchmark::DoNotOptimize(&copy.GetString());
  }
}

void BM_Copy_String(benchmark::State& state) {
  const std::string original("weapon_attribute_000123");
  for (auto _ : state) {
    std::string copy(original);
    benchmark::DoNotOptimize(copy.data());
  }
}

// Making and destroying 1,000 strings of one length; the argument is the length.
template <typename String>
void StringCreateDestroy(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'n');
  std::vector<String> strings;
  strings.reserve(1000);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) strings.emplace_back(text.c_str());
    benchmark::DoNotOptimize(strings.data());
    strings.clear();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_CreateDestroy_EngineString(benchmark::State& state) {
  StringCreateDestroy<qorString>(state);
}

void BM_CreateDestroy_StdString(benchmark::State& state) {
  StringCreateDestroy<std::string>(state);
}

// String buffers first: the 100,000 names made for the lexicon runs fill the string manager's arrays for
// good, and every later engine string would come from the heap.
BENCHMARK(BM_CreateDestroy_EngineString)->Arg(24)->Arg(48)->Arg(100);
BENCHMARK(BM_CreateDestroy_StdString)->Arg(24)->Arg(48)->Arg(100);
BENCHMARK(BM_Copy_Lexicon);
BENCHMARK(BM_Copy_String);
BENCHMARK(BM_Intern_Lexicon)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Intern_UnorderedMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Lookup_Lexicon)->Arg(500)->Arg(kNameCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup_UnorderedMap)->Arg(500)->Arg(kNameCount)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void PrintRatio(const RatioReporter& reporter, const std::string& engine, const std::string& reference) {
  auto e = reporter.times.find(engine);
  auto r = reporter.times.find(reference);
  if (e == reporter.times.end() || r == reporter.times.end() || r->second <= 0.0) return;
  std::printf("  %-40s / %-40s = %6.2f\n", engine.c_str(), reference.c_str(), e->second / r->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTime ratios, engine / reference (below 1 is faster than the reference):\n");
  for (const char* length : {"24", "48", "100"}) {
    PrintRatio(reporter, std::string("BM_CreateDestroy_EngineString/") + length,
               std::string("BM_CreateDestroy_StdString/") + length);
  }
  PrintRatio(reporter, "BM_Copy_Lexicon", "BM_Copy_String");
  PrintRatio(reporter, "BM_Intern_Lexicon/iterations:3", "BM_Intern_UnorderedMap/iterations:3");
  for (const char* count : {"500", "100000"}) {
    PrintRatio(reporter, std::string("BM_Lookup_Lexicon/") + count, std::string("BM_Lookup_UnorderedMap/") + count);
  }
  benchmark::Shutdown();
  return 0;
}
