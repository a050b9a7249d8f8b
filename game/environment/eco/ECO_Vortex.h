// The column the final boss opens along an axis through the planet: the buildings on the globe's triangles
// within its radius are torn off at random, up to four a frame, and fly along the axis 20 units a frame, drawn
// with rubble textures. A torn-off building type stays gone from its triangle. At most one exists (s_instance).
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/eco/ECO_VortexPatch.h"

#include <utility>
#include <vector>

class ecoGlobe;
class ecoGlobePatch;
class mlxFrustum;

class ecoVortex {
 public:
  static constexpr int c_buildingsPerFrame = 4;
  static constexpr float c_flightPerFrame = 20.0f;

  // The candidates are the globe's triangles within `radius` of the centre; `kept` is stored and not read.
  ecoVortex(const mlVector3D& centre, const mlVector3D& axis, float kept, float radius, ecoGlobe& globe);
  ~ecoVortex();
  ecoVortex(const ecoVortex&) = delete;
  ecoVortex& operator=(const ecoVortex&) = delete;

  // The flying buildings advanced (unless stepped this frame) and drawn, then up to four more torn off.
  static void Render(const mlMatrix3x4& view, const mlxFrustum& frustum);
  // One building torn off candidate k from bit b upwards; false when no candidate is left.
  bool TearOff(int k, int b);
  // From bit b upwards, wrapping after bit 7, the first bit clear in the mask, set; -1 when all are set.
  static int TakeBit(int& mask, int b);

  void ClearStepped() { m_stepped = false; }
  bool IsStepped() const { return m_stepped; }
  const mlVector3D& GetAxis() const { return m_axis; }
  const std::vector<std::pair<int, ecoGlobePatch*>>& GetCandidates() const { return m_candidates; }
  const std::vector<ecoVortexPatch>& GetFlyingBuildings() const { return m_flying; }

  static ecoVortex* s_instance;

 private:
  void Step(const mlMatrix3x4& view, const mlxFrustum& frustum);

  mlVector3D m_centre;
  mlVector3D m_axis;
  float m_kept;
  ecoGlobe* m_globe;
  std::vector<std::pair<int, ecoGlobePatch*>> m_candidates;
  std::vector<ecoVortexPatch> m_flying;
  bool m_stepped = false;
};
