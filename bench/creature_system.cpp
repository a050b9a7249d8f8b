// The creature system's frame over 200 light grunts standing within their suspension range, with the
// worst frame beside the 33.4 ms frame of the game's 30 Hz; and the AI work of the three chance-balanced
// entries (knowledge 2, decisions 5, behaviour 8 a frame) against the same work for every creature.
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureList.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "platform/host/HOST_Options.h"
#include "sound/game/GM_EventSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Sets the instances written, the pool capacity and the ids that RunAIWork looks up, so the three
// stay in step.
constexpr int kCreatures = 200;
constexpr float kFrame = 1.0f / 30.0f;

// Only Position and Generate are listed again in the database's file dictionary; SuspensionRange
// is left out there, so the 30 given here is the only value written for it.
std::string Dictionary() {
  return "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
         "\t~CreatureLightGrunt\n\t{\n"
         "\t\tFloat \"False\" \"SuspensionRange\" 30 \"\"\n"
         "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
         "\t\tBool \"False\" \"Generate\" true \"\"\n\t}\n"
         "\t~GlobalCreatureData\n\t{\n\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n\t}\n}\n";
}

std::string Database() {
  std::string text =
      "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n\t~CreatureLightGrunt\n\t{\n"
      "\t\t\"Position\"\n\t\t\"Generate\"\n\t}\n}\n~Instances\n{\n";
  for (int i = 0; i < kCreatures; ++i) {
    // Successive grunts stand 0.61803 of a turn apart, while the radius cycles through 3 to 22,
    // below the suspension range of 30 from the origin: i = 25 gives radius 8.
    const float angle = static_cast<float>(i) * 0.61803f * 6.2831853f;
    const float radius = 3.0f + static_cast<float>(i % 20);
    // Ids start at 1, and the two values follow the label order above, Position and then Generate.
    text += "\t~CreatureLightGrunt\n\t{\n\t\tObjectId: " + std::to_string(i + 1) + "\n\t\tNotDefault " +
            std::to_string(radius * std::cos(angle)) + " " + std::to_string(radius * std::sin(angle)) +
            " 0\n\t\tNotDefault true\n\t}\n";
  }
  return text + "}\n";
}

struct Fixture {
  // The order matters: the data root comes before the files, the files before the dictionary load,
  // and the pool manager and its capacity before the creature system starts.
  Fixture() {
    char pattern[] = "/tmp/robots-bench-XXXXXX";
    folder = mkdtemp(pattern);
    platform::host::SetDataRoot(folder.c_str());
    pkDirectory::Instance().Reset();
    Write("creature.tmd", Dictionary());
    Write("Levels/Sample/creature.tdb", Database());
    dbDictionaryManager::Startup(true);
    dbDictionaryManager::LoadDictionary("creature.tmd");
    gmEventSystem::Startup();
    gmActorPoolManager::Startup();
    gmActorPoolManager::SetPoolCapacity("gmActorLightGrunt", kCreatures);
    gmCreatureSystem::Startup();
    gmCreatureSystem::Teleport();
  }
  void Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string folder;
  double worstMs = 0.0;
};

// Built on the first call and shared after that, so the creatures carry their state from one
// benchmark to the next.
Fixture& Level() {
  static Fixture fixture;
  return fixture;
}

void BM_CreatureSystemUpdate(benchmark::State& state) {
  Fixture& level = Level();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gmCreatureSystem::Update(kFrame);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The benchmarks report aggregates only, so the worst frame is kept by hand, over the
    // repetitions and the library's trial runs alike.
    level.worstMs = std::max(level.worstMs, ms);
  }
}
BENCHMARK(BM_CreatureSystemUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The AI work through the creature system's entries 0 to 2, or through mode 0 for every creature.
void RunAIWork(benchmark::State& state, bool balanced) {
  // Called for its side effect: a command-line filter may leave out the benchmark that would have
  // built the level.
  Level();
  gmCreatureList<gmCreatureAI> list(false, "bench");
  for (int id = 1; id <= kCreatures; ++id)
    if (auto* c = static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id))) list.Add(c);
  // The third field is the number of creatures per frame. If met exactly, the balanced entries
  // make 2 + 5 + 8 = 15 updates a frame against 3 x 200 = 600, a ratio of 0.025 in calls.
  const gmLoadBalanceData balancedEntries[3] = {{4, 0.75f, 2, 0, -1}, {4, 0.25f, 5, 1, -1}, {4, 0.25f, 8, 2, -1}};
  const gmLoadBalanceData everyEntries[3] = {{0, 0, 0, 0, -1}, {0, 0, 0, 1, -1}, {0, 0, 0, 2, -1}};
  const gmLoadBalanceData* entries = balanced ? balancedEntries : everyEntries;
  float now = gmCreatureSystem::GetCreatureGameTime();
  for (auto _ : state) {
    // The creature system's own Update does not run in this loop, so the clock is moved by hand,
    // from its current value onwards to keep it from running backwards.
    now += kFrame;
    gmCreatureSystemTesting::SetCreatureGameTime(now);
    list.Update(entries[0], kFrame, &gmCreatureAI::UpdateKnowledgeModel);
    list.Update(entries[1], kFrame, &gmCreatureAI::UpdateDecisionLogic);
    list.Update(entries[2], kFrame, &gmCreatureAI::UpdateBehaviour);
  }
}
void BM_AIWorkBalanced(benchmark::State& state) {
  RunAIWork(state, true);
}
void BM_AIWorkEveryCreature(benchmark::State& state) {
  RunAIWork(state, false);
}
BENCHMARK(BM_AIWorkBalanced)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AIWorkEveryCreature)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

#include "bench/BN_MedianRecorder.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double frame = recorder.Median("BM_CreatureSystemUpdate");
  std::printf("creature frame over %d AI creatures (%d active): median %.3f ms, worst %.3f ms, beside 33.4 ms\n",
              kCreatures, gmCreatureSystem::GetNumberOfActiveAICreatures(), frame, Level().worstMs);
  const double balanced = recorder.Median("BM_AIWorkBalanced");
  const double every = recorder.Median("BM_AIWorkEveryCreature");
  // Both benchmarks use the same unit, so the medians divide directly; the test keeps zero out of
  // the divisor.
  if (every > 0.0) std::printf("AI work, entries 0-2 against every creature: %.3f of it\n", balanced / every);
  benchmark::Shutdown();
  return 0;
}
