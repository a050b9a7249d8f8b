// The leg the drop ship flies: a cubic Bezier curve with a running parameter that only moves forwards. Each
// frame the ship steers at a point of the curve far enough ahead of it (further when the point lies to the
// side) and banks by the horizontal angle between its nose and that point.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_CubicBezierData.h"

class gmDropShipPath {
 public:
  static constexpr float c_step = 0.01f;
  // The steering point must lie this many lookaheads away when it is straight to the side.
  static constexpr float c_sideFactor = 8.0f;
  static constexpr int c_renderSegments = 8;

  gmDropShipPath() = default;
  virtual ~gmDropShipPath() = default;
  gmDropShipPath(const gmDropShipPath&) = delete;
  gmDropShipPath& operator=(const gmDropShipPath&) = delete;

  // Draws the curve (a debug aid) in yellow as eight straight pieces.
  virtual void Render();

  // A new leg from the four control points, parameter 0.
  void Start(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3);
  // Advances the parameter until the curve's point lies at least the lookahead ahead of the ship (from L
  // straight ahead to 8 L straight to the side) or the end is reached; returns that point.
  mlVector3D UpdateTarget(const mlVector3D& position, const mlQuaternion& orientation, float lookahead);
  // The horizontal angle from the ship's nose to the current point of the curve: negative to the left.
  float CurvatureXY(const mlVector3D& position, const mlQuaternion& orientation) const;

  mlVector3D CurrentPoint() const { return m_curve.GetPoint(m_t); }
  float GetT() const { return m_t; }
  bool ReachedEnd() const { return m_reachedEnd; }
  const utCubicBezierData& GetCurve() const { return m_curve; }

 private:
  utCubicBezierData m_curve;
  bool m_reachedEnd = false;
  float m_t = 0.0f;
};
