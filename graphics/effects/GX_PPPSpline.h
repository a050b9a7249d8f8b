// The control points a spline or trail emitter gives the microprogram, and the trail of ten points that
// follows an effect, ages and drifts with the wind.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"

#include <cstdint>

struct gxxParticleDrawState;

// The four points a new spline or ribbon starts with.
inline constexpr mlVector3D gxxDefaultSplinePoints[4] = {
    {0.0f, 0.0f, 0.0f}, {0.2f, -0.25f, 2.0f}, {-0.3f, 0.5f, 3.0f}, {0.1f, 0.0f, 6.0f}};

// One update of ten aging trail points: each loses `dt` of its remaining time, takes the opacity
// clamp(remaining / life - 0.05, 0, 1) (written to `opacity`), and drifts by a share of the wind that a
// sequence started from `seed` draws, so a point's share is the same at every update until the seed changes.
void gxxAgeTrailPoints(std::uint32_t seed, const mlVector3D& wind, float turbulence, float dt, float life,
                       float* remaining, mlVector4D* points, float* opacity);

class gxxPPP_Spline {
 public:
  static constexpr int c_maxPoints = 10;
  // Entries CopyControlPoints writes into each array.
  static constexpr int c_copiedEntries = 14;

  gxxPPP_Spline();

  // Ignored outside 0..9; raises the count to index + 1.
  void SetPoint(int index, const mlVector3D& position);
  const mlVector4D& GetPoint(int index) const { return m_points[index]; }
  const mlVector4D& GetColour(int index) const { return m_colours[index]; }
  int GetPointCount() const { return m_count; }
  // Point 0 twice, points 0..9, point 9 twice (and the colours alike).
  void CopyControlPoints(mlVector4D* points, mlVector4D* colours) const;

 protected:
  mlVector4D m_points[c_maxPoints];
  mlVector4D m_colours[c_maxPoints];
  int m_count;
};

class gxxPPP_SplineTrail : public gxxPPP_Spline {
 public:
  gxxPPP_SplineTrail();

  // All ten points at `position`, fully opaque colours, remaining times 0, head 0, a new seed.
  void Reset(const mlVector3D& position);
  // One update of the effect: a new point every tenth of a lifetime, fading and wind drift.
  void Update(const gxxParticleDrawState& effect);

  int GetHead() const { return m_head; }
  float GetRemainingTime(int index) const { return m_remaining[index]; }

 private:
  mlVector3D m_windVelocity;
  float m_windTurbulence;
  float m_remaining[c_maxPoints];
  float m_sinceLastPoint;
  int m_head;
  std::uint32_t m_seed;
};
