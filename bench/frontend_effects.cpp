// One front-end frame of the room's effect controllers: the six that the front-end effect system runs (depth
// of field, rings, warp gate with its three tunnel layers, companion console, television wall, character
// bars and hub) updated once over a room made in memory with every node they drive, while the rings drop
// and spin, the main ring turns, the gate opens, the console's two symbol rings turn and the bars drop. The
// median frame prints beside the console's frame of 33.4 ms as a ratio. Drawing the room is the scene's
// part of the frame and is not counted here.
#include "bench/BN_MedianRecorder.h"
#include "game/render/GM_TextureArchive.h"
#include "game/ui/GM_UICharacterScreensEffects.h"
#include "game/ui/GM_UIEffectSystem.h"
#include "game/ui/GM_UIGizmiteEffects.h"
#include "game/ui/GM_UIOptionsScreensEffects.h"
#include "game/ui/GM_UIRingEffects.h"
#include "game/ui/GM_UIWarpGateEffects.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double kConsoleFrameBudgetMs = 33.4;
constexpr float kFrame = 1.0f / 30.0f;

void BM_FrontEndEffectsFrame(benchmark::State& state) {
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gmTextureArchive archive;
  ts::FrontEndRoom room(device);
  gmUIEffectSystem effects;
  effects.StartUp();
  // Everything moving at once: the rings dropping and spinning, the gate opening, the bars dropping, both
  // symbol rings laid out, the wall idling.
  for (gmMovingObjectState& ring : effects.m_RingEffects->m_Rings) ring.SlideRingDown(0.0f);
  effects.m_RingEffects->SpinMainMenuRing(4);
  effects.m_WarpGateEffects->SetState(1);
  effects.m_CharacterScreensEffects->SetCharacterFacingCamera(2);
  effects.m_OptionsScreensEffects->SetState(0);
  effects.m_GizmiteEffects->SetGizmiteSelectSymbolsState(0, ~0ull, ~0ull, 0, 0);
  effects.m_GizmiteEffects->SetGizmiteSelectSymbolsState(0, ~0ull, ~0ull, 0, 1);
  int frame = 0;
  for (auto _ : state) {
    effects.Update(kFrame);
    // Keep the symbol ring turning and the hub moving for the whole run.
    if (++frame % 15 == 0) {
      effects.m_GizmiteEffects->SetGizmiteSelectSymbolsSelection(true, false);
      effects.m_CharacterScreensEffects->SetCharacterFacingCamera(static_cast<unsigned short>(frame / 15 % 3));
    }
  }
  effects.Shutdown();
}

// Ten seconds of the front end, as the motions run in it.
BENCHMARK(BM_FrontEndEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double ms = recorder.Median("BM_FrontEndEffectsFrame");
  if (ms > 0.0) {
    std::printf("\nOne front-end frame of the room's six effect controllers: %.3f ms; console frame %.1f ms; "
                "%.4fx the frame\n",
                ms, kConsoleFrameBudgetMs, ms / kConsoleFrameBudgetMs);
  }
  return 0;
}
