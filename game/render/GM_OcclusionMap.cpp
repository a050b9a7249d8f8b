/*
 * Starts without an instance and reports its occluders as not ready.
 */
#include "game/render/GM_OcclusionMap.h"

gmOcclusionMap* gmOcclusionMap::s_firstInstance = nullptr;

bool gmOcclusionMap::RuntimeInitialisation() {
  return false;
}
