/*
 * Strips buildings from the globe around a centre and flies them off along an axis. The
 * constructor gathers the candidate triangles once; after that Render drives Step on the live
 * instance, which draws what is in flight and takes new buildings through TearOff and TakeBit.
 * Movement and tearing happen once until ClearStepped is called; further calls before that only
 * draw.
 */
#include "game/environment/eco/ECO_Vortex.h"

#include "game/environment/eco/ECO_Globe.h"
#include "game/environment/eco/ECO_GlobePatch.h"

#include <cstdlib>

ecoVortex* ecoVortex::s_instance = nullptr;

ecoVortex::ecoVortex(const mlVector3D& centre, const mlVector3D& axis, float kept, float radius, ecoGlobe& globe)
    : m_centre(centre), m_axis(axis), m_kept(kept), m_globe(&globe) {
  m_axis.NormaliseSafe();
  s_instance = this;
  globe.GetPatches(m_candidates, centre, radius);
}

// Torn-off buildings stay removed in the globe's masks.
ecoVortex::~ecoVortex() {
  // A newer vortex may have taken the pointer over, and then it keeps it.
  if (s_instance == this) s_instance = nullptr;
}

int ecoVortex::TakeBit(int& mask, int b) {
  for (int i = 0; i < ecoGlobe::c_buildingTypeCount; ++i) {
    const int bit = (b + i) % ecoGlobe::c_buildingTypeCount;
    // With b = 6 and bits 6 and 7 set, i = 2 gives (6 + 2) % 8 = 0.
    if (mask & (1 << bit)) continue;
    mask |= 1 << bit;
    return bit;
  }
  return -1;
}

bool ecoVortex::TearOff(int k, int b) {
  if (m_candidates.empty()) return false;
  // Copied out, because the erase below would invalidate a reference into the vector.
  const auto [triangle, patch] = m_candidates[static_cast<std::size_t>(k)];
  int& mask = m_globe->GetTriangleSet().removedMasks[static_cast<std::size_t>(triangle)];
  const int bit = TakeBit(mask, b);
  // A bare triangle leaves the draw. If it was bare already, nothing flies and the result is still
  // true.
  if (mask == ecoGlobe::c_allRemoved) m_candidates.erase(m_candidates.begin() + k);
  if (bit < 0) return true;
  // The unit-sphere corners' frame, at the surface.
  const ecoGlobe::TriangleSet& set = m_globe->GetTriangleSet();
  const mlVector3D& p0 = set.positions[set.indices[static_cast<std::size_t>(3 * triangle)]];
  const mlVector3D& p1 = set.positions[set.indices[static_cast<std::size_t>(3 * triangle + 1)]];
  const mlVector3D& p2 = set.positions[set.indices[static_cast<std::size_t>(3 * triangle + 2)]];
  ecoVortexPatch flying;
  flying.frame = ecoGlobe::TriangleFrame(p0, p1, p2);
  flying.frame.row3 = p0 * m_globe->GetPlanetRadius();
  flying.patch = patch;
  flying.buildingType = bit;
  m_flying.push_back(flying);
  return true;
}

void ecoVortex::Step(const mlMatrix3x4& view, const mlxFrustum& frustum) {
  for (ecoVortexPatch& flying : m_flying) {
    if (!m_stepped) flying.frame.row3 += m_axis * c_flightPerFrame;
    if (flying.patch != nullptr) flying.patch->Render(view, frustum, flying.frame, flying.buildingType);
  }
  if (m_stepped) return;
  m_stepped = true;
  // Emptiness is tested on each pass: TearOff can remove the last candidate, and a remainder by
  // zero is undefined.
  for (int i = 0; i < c_buildingsPerFrame && !m_candidates.empty(); ++i) {
    const int k = std::rand() % static_cast<int>(m_candidates.size());
    const int b = std::rand() % ecoGlobe::c_buildingTypeCount;
    TearOff(k, b);
  }
}

void ecoVortex::Render(const mlMatrix3x4& view, const mlxFrustum& frustum) {
  if (s_instance != nullptr) s_instance->Step(view, frustum);
}
