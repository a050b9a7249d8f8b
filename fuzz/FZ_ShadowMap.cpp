// Any bytes as a scene stream holding a level shadow map (binary when they start with "PAKL", text otherwise):
// the node read through the factory, then IsPointInShadow over a grid of points through and around its box.
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_System.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Turns each input into a scene node and, when that node is a shadow map, samples it over a grid.
// The entry point starts the graphics system once, then runs the guarded body. The node and
// serialiser live in globals so that the entry point can release them even when a fatal error cuts
// the body short.
fzSerialiserInPlace g_input;
gxSceneNode* g_node = nullptr;
int g_maps = 0;
long g_inShadow = 0;
std::vector<std::uint8_t> g_framed;

void fzShadowMap_Run(const std::uint8_t* data, std::size_t size) {
  g_framed.assign(size + 1, 0);
  // The form flag goes in front of the untouched input, so "PAKL" plus 10 bytes becomes 15 bytes
  // starting with 1.
  g_framed[0] = size >= 4 && std::memcmp(data, "PAKL", 4) == 0 ? 1 : 0;
  if (size > 0) std::memcpy(g_framed.data() + 1, data, size);
  pkSerialiser& s = g_input.Open(g_framed.data(), g_framed.size());
  g_node = gxInternal_CreateSceneNodeFromSerialiser(s);
  // A null node and a node of another class both give null here; g_node still owns the node.
  auto* map = dynamic_cast<gmCompressedShadowMap*>(g_node);
  if (map == nullptr) return;
  ++g_maps;
  const mlVector3D& lower = map->GetBounds().GetLower();
  const mlVector3D& upper = map->GetBounds().GetUpper();
  constexpr int kSteps = 12;
  // Step -1 lies one twelfth of the box below its lower corner and step 12 on the upper one; z
  // takes only -1, 2, 5, 8 and 11, making 14 * 14 * 5 = 980 points.
  for (int i = -1; i <= kSteps; ++i)
    for (int j = -1; j <= kSteps; ++j)
      for (int k = -1; k <= kSteps; k += 3) {
        const mlVector3D p(lower.x + (upper.x - lower.x) * i / kSteps, lower.y + (upper.y - lower.y) * j / kSteps,
                           lower.z + (upper.z - lower.z) * k / kSteps);
        if (map->IsPointInShadow(p)) ++g_inShadow;
      }
}

void fzShadowMap_Guarded(const std::uint8_t* data, std::size_t size) {
  g_input.Clear();
  fzShadowMap_Run(data, size);
}

}  // namespace

extern "C" void fzReplaySummary() {
  std::printf("shadow maps read: %d, grid points in shadow: %ld\n", g_maps, g_inShadow);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    gxSystem::StartupInternal();
    return true;
  }();
  (void)started;
  // The flag is static, so a load cut short could leave it set for the next input.
  if (!fzRunSurvivingFatalErrors(fzShadowMap_Guarded, data, size))
    gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  delete g_node;
  // If the next run fails before assigning a node, the delete must find null, not this freed one.
  g_node = nullptr;
  g_input.Close();
  return 0;
}
