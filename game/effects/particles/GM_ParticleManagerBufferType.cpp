/*
 * Turns a buffer type into its particle count by table lookup, with a range check that gives 0 for
 * unknown types.
 */
#include "game/effects/particles/GM_ParticleManagerBufferType.h"

namespace {

// Particles per buffer, by type.
constexpr int c_particleBufferCounts[c_particleBufferTypeCount] = {10, 25, 50, 100, 200};

}  // namespace

int gmParticleManagerBufferTypeToCount(gmParticleManagerBufferType type) {
  return type >= 0 && type < c_particleBufferTypeCount ? c_particleBufferCounts[type] : 0;
}
