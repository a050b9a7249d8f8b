// The CPU particle managers with every pool of the effect system's particle buffers lent at once (96 x 10,
// 16 x 25, 24 x 50, 16 x 100 and 8 x 200 slots: 5,760 slots, 5,600 live particles since a ring keeps one slot
// free), each manager full: every frame each manager's Update, then its Render into the console device's
// primitive batcher and on through DMA, VIF1, the VU1 renderer, GIF and the GS with a one-pixel scissor.
// One run per manager class; prints the median and worst frame beside the console's 33.4 ms frame, and beside
// the same number of particles through the VU1 particle pipeline (the particles bench's path), as ratios.
#include "bench/BN_FrameTimes.h"
#include "bench/BN_ParticlePipeline.h"
#include "game/effects/GM_EffectSystem.h"
#include "game/effects/particles/GM_ParticleManager_Dilate.h"
#include "game/effects/particles/GM_ParticleManager_Gravity.h"
#include "game/effects/particles/GM_ParticleManager_InterpolatedDilate.h"
#include "game/effects/particles/GM_ParticleManager_Plane.h"
#include "game/effects/particles/GM_ParticleManager_Sprites.h"
#include "game/effects/particles/GM_ParticleManager_SpritesContext.h"
#include "game/effects/particles/GM_ParticleManager_Sprites_ParticleData.h"
#include "game/effects/particles/GM_ParticleManager_SuckIn.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr int kWarmup = 30;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kConsoleFrameMs = 33.4;
// The level's pools: buffers of each type.
constexpr int kPoolBuffers[c_particleBufferTypeCount] = {96, 16, 24, 16, 8};
// Long enough that nobody dies during the run.
constexpr float kLife = 1.0e6f;

// The sprite manager's per-particle values: a fixed look.
struct FixedSprites : gmParticleManager_SpritesContext {
  gmParticleManager_Sprites_ParticleData data{0.75f, 0.1f, 0x00FF8040u};
  void DoParticle(float) override {}
};

struct Kind {
  const char* name;
  std::function<gmParticleManager*()> make;
};

int LiveParticles() {
  int live = 0;
  for (int type = 0; type < c_particleBufferTypeCount; ++type)
    live += kPoolBuffers[type] * (gmParticleManagerBufferTypeToCount(type) - 1);
  return live;
}

}  // namespace

int main() {
  bnParticlePipeline pipeline;
  gmEffectSystem pools;
  for (int type = 0; type < c_particleBufferTypeCount; ++type)
    pools.InitialiseDynamicParticleBuffers(kPoolBuffers[type], type);
  FixedSprites sprites;

  const Kind kinds[] = {
      {"base (unit sprites)", [] { return new gmParticleManager; }},
      // Weightless, so that its particles stay in view for the whole run like the others'.
      {"gravity",
       [] {
         auto* m = new gmParticleManager_Gravity;
         m->SetBouyancy(0.0f);
         return m;
       }},
      {"sprites", [&sprites] { return new gmParticleManager_Sprites(&sprites.data, &sprites); }},
      {"plane", [] { return new gmParticleManager_Plane; }},
      {"suck-in", [] { return new gmParticleManager_SuckIn; }},
      {"dilate", [] { return new gmParticleManager_Dilate; }},
      {"interpolated dilate", [] { return new gmParticleManager_InterpolatedDilate; }},
  };

  const int live = LiveParticles();
  const std::vector<double> vu1 = bnSortedFrameTimes([&] { pipeline.Frame(live); }, kWarmup, kFrames);
  const double vu1Median = vu1[vu1.size() / 2];
  std::printf("CPU particle managers, every pool lent at once: %d managers, %d live particles in their rings\n",
              96 + 16 + 24 + 16 + 8, live);
  std::printf("the VU1 particle pipeline, %d particles: median %.3f ms, worst %.3f ms a frame\n", live, vu1Median,
              vu1.back());
  std::printf("%-22s %10s %10s %12s %12s\n", "manager", "median ms", "worst ms", "of 33.4 ms", "to VU1");

  for (const Kind& kind : kinds) {
    std::vector<std::unique_ptr<gmParticleManager>> managers;
    unsigned int n = 0;
    for (int type = 0; type < c_particleBufferTypeCount; ++type) {
      for (int b = 0; b < kPoolBuffers[type]; ++b) {
        managers.emplace_back(kind.make());
        gmParticleManager& m = *managers.back();
        m.BeginTemporaryUse(type, kLife);
        // Spread over a 2 x 2 x 2 box round the origin, 8 units ahead of the camera.
        while (m.GetFreeSlotCount() > 0) {
          ++n;
          const float x = static_cast<float>(n % 17) / 8.0f - 1.0f;
          const float y = static_cast<float>(n % 13) / 6.0f - 1.0f;
          const float z = static_cast<float>(n % 11) / 5.0f - 1.0f;
          m.CreateParticle(0.0f, mlVector3D(x, y, z), mlVector3D(0.01f, 0.02f, 0.03f), static_cast<int>(0xFF80C0FFu));
        }
      }
    }
    int count = 0;
    for (const auto& m : managers) count += m->GetParticleCount();
    if (count != live) {
      std::printf("%s: %d particles, not %d: a pool ran dry\n", kind.name, count, live);
      return 1;
    }
    const std::vector<double> times = bnSortedFrameTimes(
        [&] {
          for (const auto& m : managers) m->Update(kFrameTime);
          pipeline.BeginFrame();
          LoadMicrocodeContext();
          for (const auto& m : managers) {
            m->SetRenderRequested(true);
            m->Render();
          }
          pipeline.device->EndFrame();
        },
        kWarmup, kFrames);
    const double median = times[times.size() / 2];
    std::printf("%-22s %10.3f %10.3f %11.1f%% %11.2fx\n", kind.name, median, times.back(),
                100.0 * median / kConsoleFrameMs, vu1Median > 0.0 ? median / vu1Median : 0.0);
    for (const auto& m : managers) m->EndTemporaryUse();
  }
  pipeline.device->Shutdown();
  return 0;
}
