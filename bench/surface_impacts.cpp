// The surface impact manager's frame with everything in use: all 256 reaction nodes of the 41 named slots
// running (a node whose effect has ended is started again at once), the 32 scorch marks fading (relit when
// out), and the three impact-mark sets full with 32 marks each, aged and drawn on a device that draws nothing.
// Prints the median and worst time per frame beside the console's frame of 33.4 ms.
#include "bench/BN_FrameTimes.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/weapons/impacts/GM_SurfaceImpact.h"
#include "game/weapons/impacts/GM_SurfaceImpactAttachment.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFrames = 2000;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr double kConsoleFrameMs = 33.4;

}  // namespace

int main() {
  gxRenderDeviceBase device;
  auto* archive = new gmScheduledObjectArchive;
  // The level's effect services hand the reactions their effects.
  gmDataDrivenEffectSystem effects;
  effects.StartupPhase1();
  auto* manager = new gmSurfaceImpactManager;
  using M = gmSurfaceImpactManager;
  // The slots this episode leaves empty get their nodes too, so that every named slot runs its full pool.
  int nodes = 0;
  for (int slot = 0; slot < M::c_slotCount; ++slot) {
    const char* name = M::GetSlotEffectName(slot);
    if (name == nullptr) continue;
    gmSurfaceImpactPool& pool = manager->GetPool(slot);
    const auto* effect = gmDataDrivenEffectArchive::GetInstance()->GetEffect(name, s_SurfaceImpactLegacyParameters);
    for (int i = pool.GetFreeCount(); i < M::GetSlotNodeCount(slot); ++i) pool.Add(new gmSurfaceImpact(effect));
    nodes += pool.GetFreeCount();
  }
  // Fill each mark set with its 32 marks.
  for (int slot : {M::c_dirtSlot, M::c_metalSlot, M::c_rockSlot}) {
    for (int i = 0; i < gmSurfaceImpactAttachment::c_capacity; ++i)
      manager->SpawnImpact({mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlVectorZ, mlVector3D(1, 0, -1), 1, nullptr,
                            slot == M::c_dirtSlot    ? 0x1u
                            : slot == M::c_metalSlot ? 0x800u
                                                     : 0x8000u,
                            0},
                           M::ImpactType_Default, 0);
  }
  int staggered = 0;
  const auto restart = [&] {
    int active = 0;
    for (int slot = 0; slot < M::c_slotCount; ++slot) {
      gmSurfaceImpactPool& pool = manager->GetPool(slot);
      while (gmSurfaceImpact* node = pool.GetNewImpact())
        node->Start(mlVector3D(1.0f, 2.0f, 0.0f), mlVectorZ, mlVector3D(1.0f, 0.0f, 0.0f));
      active += pool.GetActiveCount();
    }
    for (int i = 0; i < M::c_scorchCount; ++i) {
      if (!manager->GetScorch(i).GetSprite()->IsEnabled())
        manager->SpawnScorch(mlVector3D(static_cast<float>(staggered++ % 50), 0, 0));
    }
    return active;
  };
  const auto frame = [&] {
    restart();
    // The pools are updated only for slots with an effect: the bench's extra pools run through their nodes.
    manager->Update(kFrameTime);
    for (int slot = 0; slot < M::c_slotCount; ++slot)
      if (manager->GetEffect(slot) == nullptr) manager->GetPool(slot).Update(kFrameTime);
    archive->Update();
    archive->Render();
  };
  const int active = restart();
  int lit = 0;
  for (int i = 0; i < M::c_scorchCount; ++i) lit += manager->GetScorch(i).GetSprite()->IsEnabled() ? 1 : 0;
  const std::vector<double> times = bnSortedFrameTimes(frame, 60, kFrames);
  std::printf("surface impacts: %d pooled nodes, %d running, %d scorches lit, 3 mark sets of %d\n", nodes, active, lit,
              gmSurfaceImpactAttachment::c_capacity);
  std::printf("frame: median %.4f ms, worst %.4f ms; the console's frame: %.1f ms (median %.3f%% of it)\n",
              times[times.size() / 2], times.back(), kConsoleFrameMs,
              100.0 * times[times.size() / 2] / kConsoleFrameMs);
  delete manager;
  delete archive;
  effects.Shutdown();
  return 0;
}
