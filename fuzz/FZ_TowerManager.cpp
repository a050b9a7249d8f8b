// Any bytes as the home world's tower manager block, text or binary (the first byte's low bit chooses), read
// through the scene-node factory; a manager read is initialised, culled from above and below the planet's
// horizon and from inside the planet, given collision near its first tower, and has the towers round its
// first tower sucked up, whose pieces are then culled through their 5 seconds.
#include "foundation/maths/ML_Sphere.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "game/world/GM_FerronisTowerManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/support/TS_CountingDisplayList.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdio>
#include <memory>

namespace {

fzSerialiserInPlace g_fzTowerInput;
// The node of the last run: a run that ends in a fatal error leaves it for the next one to free.
gxSceneNode* g_fzTowerNode = nullptr;
int g_read = 0;
int g_towers = 0;
int g_drawn = 0;

void fzTowerManager_Cull(gmFerronisTowerManager& manager) {
  static tsRecordingDevice* const device = [] {
    auto* d = new tsRecordingDevice;
    d->displayModeInfo.width = 640;
    d->displayModeInfo.height = 448;
    d->displayModeInfo.pixelAspectRatio = 1.0f;
    return d;
  }();
  (void)device;
  static gxCamera camera;
  static gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  static ts::CountingDisplayList counter;
  counter.Clear();
  gxDisplayList* lists[1] = {&counter};
  gxSceneTraversalInfo walk(lists, 1, viewport, 0u, 0u, camera);
  *walk.PushMatrix() = mlMatrix3x4Identity;
  gxSceneTraversalInfo::SetTraversalInfo(&walk);
  const float r = gmFerronisTowerManager::c_planetRadius;
  for (const mlVector3D& at : {mlVector3D(0, 0, 2 * r), mlVector3D(0, 0, -2 * r), mlVector3D(r * 1.2f, r, 0),
                               mlVector3D(0, 0, r * 0.5f)})
    manager.CullFrom(at);
  gxSceneTraversalInfo::SetTraversalInfo(nullptr);
  g_drawn += counter.count;
}

void fzTowerManager_Run(const std::uint8_t* data, std::size_t size) {
  g_fzTowerNode = gxInternal_CreateSceneNodeFromSerialiser(g_fzTowerInput.Open(data, size));
  auto* manager = dynamic_cast<gmFerronisTowerManager*>(g_fzTowerNode);
  if (manager == nullptr) return;
  ++g_read;
  g_towers += static_cast<int>(manager->GetTowers().size());
  manager->Initialise();
  fzTowerManager_Cull(*manager);
  const mlVector3D first =
      manager->GetTowers().empty() ? mlVector3DZero : manager->GetTowers()[0].transform.GetTranslation();
  manager->UpdateWithTimeStep(&first, 1.0f / 30.0f);
  manager->SuckUpTowersInRange(mlxSphere(first, 3000.0f));
  for (int step = 0; step < 4; ++step) {
    manager->UpdateWithTimeStep(&first, 1.5f);
    fzTowerManager_Cull(*manager);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzStartSceneLibraryOnce();
  delete g_fzTowerNode;
  g_fzTowerNode = nullptr;
  gxSceneTraversalInfo::SetTraversalInfo(nullptr);
  g_fzTowerInput.Clear();
  fzRunSurvivingFatalErrors(fzTowerManager_Run, data, size);
  g_fzTowerInput.Close();
  delete g_fzTowerNode;
  g_fzTowerNode = nullptr;
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("tower managers read: %d, towers: %d, nodes drawn: %d\n", g_read, g_towers, g_drawn);
}
