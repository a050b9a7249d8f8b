// The home world's horizon cull: a generated planet of 6,000 towers (four models of six pieces, the planet's
// radius 10,500) culled from a camera that circles the planet 300 above its surface, as the player's camera
// does, and from one 12,000 above it, each tower's model culled as the manager draws it; then the same with 32
// towers sucked up, their pieces flying. The summary prints each median and worst frame beside the console's
// 33.4 ms frame.
#include "bench/BN_FrameTimes.h"
#include "game/world/GM_FerronisTowerManager.h"
#include "foundation/maths/ML_Sphere.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_CountingDisplayList.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tools/world/TL_TowerPlanet.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTowers = 6000;
constexpr int kFrames = 300;
constexpr double kConsoleFrameMs = 33.4;

void Report(const char* what, const std::vector<double>& times, double drawn) {
  std::printf("%-46s median %.3f ms, worst %.3f ms; the console's frame: %.1f ms (median %.2f%% of it); "
              "%.0f nodes drawn a frame\n",
              what, times[times.size() / 2], times.back(), kConsoleFrameMs,
              100.0 * times[times.size() / 2] / kConsoleFrameMs, drawn);
}

}  // namespace

int main() {
  gxSystem::StartupInternal();
  tsRecordingDevice& device = *new tsRecordingDevice;
  device.displayModeInfo.width = 640;
  device.displayModeInfo.height = 448;
  device.displayModeInfo.pixelAspectRatio = 1.0f;
  {
    gmFerronisTowerManager manager;
    tl::BuildTowerPlanet(manager, kTowers, 4, 6);
    manager.Initialise();
    gxCamera camera;
    gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
    ts::CountingDisplayList list;
    gxDisplayList* lists[1] = {&list};
    const float r = gmFerronisTowerManager::c_planetRadius;
    for (const bool sucked : {false, true}) {
      if (sucked) {
        // The towers round the first one's place: 32 records of pieces (the rest fall without them).
        manager.SuckUpTowersInRange(mlxSphere(manager.GetTowers()[0].transform.GetTranslation(), 2500.0f));
      }
      for (const float altitude : {300.0f, 12000.0f}) {
        int frame = 0;
        long drawn = 0;
        const std::vector<double> times = bnSortedFrameTimes(
            [&] {
              const float a = 0.01f * static_cast<float>(frame++);
              const mlVector3D at = mlVector3D(std::cos(a), 0.0f, std::sin(a)) * (r + altitude);
              list.Clear();
              gxSceneTraversalInfo walk(lists, 1, viewport, 0u, 0u, camera);
              *walk.PushMatrix() = mlMatrix3x4Identity;
              gxSceneTraversalInfo::SetTraversalInfo(&walk);
              // The pieces fly on until their 5 seconds are up.
              if (sucked) manager.UpdateWithTimeStep(nullptr, 1.0f / 30.0f);
              manager.CullFrom(at);
              gxSceneTraversalInfo::SetTraversalInfo(nullptr);
              drawn += list.count;
            },
            10, kFrames);
        char what[96];
        std::snprintf(what, sizeof what, "horizon cull, %d towers, %s, %.0f up:", kTowers,
                      sucked ? "32 sucked up" : "all standing", static_cast<double>(altitude));
        Report(what, times, static_cast<double>(drawn) / (kFrames + 10));
      }
    }
  }
  gxSystem::Shutdown();
  return 0;
}
