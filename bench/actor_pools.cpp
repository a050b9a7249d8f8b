// The actor pools' ways to a grunt's body: built inside a private block (and the block freed again), an
// unlent actor lent again, and a plain build on the heap, as ratios to the heap build; and the grunt's
// measured cost beside the 409,600-byte trial block and the pools' 1,048,576-byte budget. Linked with the
// game's global operators, so that the pools' allocation hooks see every allocation as in the game.
#include "animation/AN_AnimationManager.h"
#include "files/PK_Directory.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"
#include "platform/host/HOST_Options.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ModelDescription.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/BN_AnimationLibrary.h"
#include "bench/BN_MedianRecorder.h"

namespace {

// The disc's grunt ("animation/Grunt.zip", made from data/Anim/Grunt.figure by the disc build) loaded as a level
// loads it, through the animation manager and the level's model archive, so that the bodies measured are the
// grunt's whole model and mixer.
struct Level {
  Level() {
    platform::host::SetDataRoot(ROBOTS_DISC_FILES);
    pkDirectory::Instance().Reset();
    archive = std::make_unique<gmModelArchive>();
    // As the animation manager describes it, but left unoptimised: the bench has no render device.
    gmModelDescription description;
    int textureClass = 0;
    gmAnimationManager::DescribeAnimationDataFile(gmAnimationManager::c_directory, "Grunt.zip",
                                                  gmManagedNodeType_Creature, description, textureClass);
    description.flags &= ~gmModelDescription::c_optimise;
    grunt = gmAnimationManager::LoadFile(description);
    if (grunt == nullptr)
      std::printf("no \"animation/Grunt.zip\" in %s: the grunts have no model\n", ROBOTS_DISC_FILES);
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    gmAnimLevelData::Startup();
    gmAnimLevelData::ActorNames(0).push_back("gmActorLightGrunt");
    gmActorPoolManager::Startup();
    pool = gmActorPoolManager::GetPool("gmActorLightGrunt");
  }
  ~Level() {
    gmActorPoolManager::Shutdown();
    gmAnimLevelData::Shutdown();
    if (grunt != nullptr) archive->ReleaseAndRemoveFromCache(*grunt);
    archive.reset();
  }
  // Started first, shut last.
  bnAnimationLibrary library;
  std::unique_ptr<gmModelArchive> archive;
  gxSceneNode* grunt = nullptr;
  gmActorPoolBase* pool;
};

Level& TheLevel() {
  static Level level;
  return level;
}

void BM_BuildInBlock(benchmark::State& state) {
  gmActorPoolBase* pool = TheLevel().pool;
  pool->GetActorFromPool();  // the permanent actor, so that every later lend builds
  for (auto _ : state) {
    gmActorBase* actor = pool->GetActorFromPool();
    benchmark::DoNotOptimize(actor);
    pool->DeleteDynamicActor(actor);
  }
  pool->ReturnActorToPool(pool->GetItem(0).actor);
}

// A built actor that is not lent is lent again: the permanent one (the grunt costs more than 2,000 bytes, so
// its returned dynamic actors are destroyed rather than kept).
void BM_ReuseUnlent(benchmark::State& state) {
  gmActorPoolBase* pool = TheLevel().pool;
  for (auto _ : state) {
    gmActorBase* actor = pool->GetActorFromPool();
    benchmark::DoNotOptimize(actor);
    pool->ReturnActorToPool(actor);
  }
}

void BM_HeapBuild(benchmark::State& state) {
  TheLevel();
  for (auto _ : state) {
    auto* actor = new gmActorLightGrunt;
    actor->Startup();
    benchmark::DoNotOptimize(actor);
    delete actor;
  }
}

}  // namespace

BENCHMARK(BM_BuildInBlock)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReuseUnlent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeapBuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double block = recorder.Median("BM_BuildInBlock");
  const double reuse = recorder.Median("BM_ReuseUnlent");
  const double heap = recorder.Median("BM_HeapBuild");
  if (heap > 0.0)
    std::printf("grunt body, against a heap build: built in a block %.2f, unlent one lent again %.3f\n", block / heap,
                reuse / heap);
  const int cost = TheLevel().pool->GetInstanceCost();
  std::printf("grunt cost %d bytes: %.2f%% of the %d-byte trial block, %d fit the %d-byte budget\n", cost,
              100.0 * cost / gmActorPoolBase::c_defaultBlockLength, gmActorPoolBase::c_defaultBlockLength,
              cost > 0 ? gmActorPoolManager::c_memoryBudget / cost : 0, gmActorPoolManager::c_memoryBudget);
  benchmark::Shutdown();
  return 0;
}
