// The creature-effects list's phase drawing: 200 sub-lists of 8 nodes each, captured and filed into one phase
// and drawn through RenderPhase (each sub-list between its switcher's hooks), beside the same 1,600 nodes added
// to and drawn from one plain game list. Prints the median and worst time per frame of both and the ratio.
#include "foundation/maths/ML_Matrix3x4.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/render/displaylists/GM_DisplayList.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The two counts multiply to 1,600 nodes, which both measurements draw, and kSubLists also sizes
// the switcher vector and is passed to the creature list's constructor.
constexpr int kSubLists = 200;
constexpr int kNodesPerSubList = 8;
constexpr int kFrames = 500;

struct Figures {
  double median;
  double worst;
};

template <class Frame>
Figures Measure(Frame frame) {
  // Twenty untimed calls come first so that first-use costs stay out of the figures.
  for (int i = 0; i < 20; ++i) frame();  // warm up
  std::vector<double> times;
  times.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  // Sorted ascending, 500 samples give times[250], the upper of the two middle values, as the
  // median, and the last as the worst.
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main() {
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
  gmDisplayListMemoryManager::Startup(1024 * 1024);
  gxRenderDeviceBase device;
  std::vector<gxSceneNode> nodes(kSubLists * kNodesPerSubList);
  std::vector<std::unique_ptr<gmCreatureEffectSwitcher>> switchers;
  for (int i = 0; i < kSubLists; ++i) switchers.push_back(std::make_unique<gmCreatureEffectSwitcher>());
  const mlMatrix3x4 matrix = mlMatrix3x4Identity;

  gmDisplayList_CreatureEffects creatures(kSubLists);
  const Figures phases = Measure([&] {
    // Each frame refills the list from empty; otherwise its sub-lists would pile up on those of
    // the frame before.
    creatures.Clear();
    for (int s = 0; s < kSubLists; ++s) {
      const unsigned short subList = creatures.BeginSubList();
      // Slices the node vector without overlap: sub-list 3 takes nodes 24 to 31, so a frame adds
      // each node once.
      for (int n = 0; n < kNodesPerSubList; ++n)
        creatures.Add(nodes[static_cast<std::size_t>(s * kNodesPerSubList + n)], matrix, 0x3F);
      creatures.EndSubList();
      // The number from BeginSubList ties the closed sub-list to its switcher, and the phase must
      // be the one RenderPhase draws below.
      creatures.AddToPhase(1, subList, switchers[static_cast<std::size_t>(s)].get(), 0);
    }
    creatures.RenderPhase(1);
  });

  gmDisplayList plain;
  const Figures reference = Measure([&] {
    plain.Clear();
    for (gxSceneNode& node : nodes) plain.Add(node, matrix, 0x3F);
    plain.Render();
  });

  std::printf("creature_effects_list: %d sub-lists of %d nodes, %d frames\n", kSubLists, kNodesPerSubList, kFrames);
  std::printf("  RenderPhase    median %8.1f us  worst %8.1f us\n", phases.median, phases.worst);
  std::printf("  one list       median %8.1f us  worst %8.1f us\n", reference.median, reference.worst);
  std::printf("  ratio (sub-lists / one list, median) %.2f\n", phases.median / reference.median);
  // Both lists outlive the Shutdown call, since their destructors run when main returns, so they
  // are emptied while the memory manager is still up.
  creatures.Clear();
  plain.Clear();
  gmDisplayListMemoryManager::Shutdown();
  return 0;
}
