// Any bytes as a scene stream holding an occlusion map, its markers and observer volumes (binary when they
// start with "PAKL", text otherwise): the tree read through the factory, the first map's RuntimeInitialisation,
// occlusion switched on, and every cell of the volumes entered and left, then every list entry's cell.
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_System.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

fzSerialiserInPlace g_input;
gxSceneNode* g_node = nullptr;
int g_initialised = 0;
long g_cells = 0;
std::vector<std::uint8_t> g_framed;

void fzOcclusion_Run(const std::uint8_t* data, std::size_t size) {
  g_framed.assign(size + 1, 0);
  g_framed[0] = size >= 4 && std::memcmp(data, "PAKL", 4) == 0 ? 1 : 0;
  if (size > 0) std::memcpy(g_framed.data() + 1, data, size);
  pkSerialiser& s = g_input.Open(g_framed.data(), g_framed.size());
  g_node = gxInternal_CreateSceneNodeFromSerialiser(s);
  gmOcclusionMap* map = gmOcclusionMap::s_firstInstance;
  if (map == nullptr || !map->RuntimeInitialisation()) return;
  ++g_initialised;
  gmOcclusionManager::SetMode(1);
  gmOcclusionManager* manager = gmOcclusionManager::GetInstance();
  const gmObserverVolumeManager* volumes = gmObserverVolumeManager::s_instance;
  const unsigned cells = volumes != nullptr ? volumes->GetTotalCells() : 0;
  for (unsigned cell = 0; cell < cells && cell < 4096; ++cell, ++g_cells) manager->UpdateObserverVolume(cell);
  for (unsigned entry = 0; entry < map->GetListCount() && entry < 4096; ++entry) {
    manager->UpdateObserverVolume(static_cast<std::uint16_t>(entry));
    manager->UpdateObserverVolume(0xFFFF);
  }
  gmOcclusionManager::SetMode(0);
}

void fzOcclusion_Guarded(const std::uint8_t* data, std::size_t size) {
  g_input.Clear();
  fzOcclusion_Run(data, size);
}

}  // namespace

extern "C" void fzReplaySummary() {
  std::printf("occlusion maps initialised: %d, cells entered: %ld\n", g_initialised, g_cells);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    gxSystem::StartupInternal();
    gmObserverVolumeManager::Startup();
    return true;
  }();
  (void)started;
  gmOcclusionManager::Startup();
  if (!fzRunSurvivingFatalErrors(fzOcclusion_Guarded, data, size))
    gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  gmOcclusionManager::Shutdown();
  delete g_node;
  g_node = nullptr;
  g_input.Close();
  return 0;
}
