// An oriented rectangle of the ground plane (x and y), the area a query between two points gathers trees in.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

class ecoRectangle {
 public:
  ecoRectangle() = default;
  ecoRectangle(const mlVector3D& a, const mlVector3D& b, float width) { Setup(a, b, width); }

  // The band from a to b, reaching `width` beyond each end and to each side. Points closer than 0.001 give
  // direction (1, 0) and length 1.
  void Setup(const mlVector3D& a, const mlVector3D& b, float width);
  // Edges count as inside.
  bool Contains(const mlVector3D& p) const;

  const mlVector2D& GetCentre() const { return m_centre; }
  const mlVector2D& GetDirection() const { return m_direction; }
  float GetHalfLength() const { return m_halfLength; }
  float GetHalfWidth() const { return m_halfWidth; }
  float GetBoundingRadiusSquared() const { return m_boundingRadiusSquared; }

 private:
  mlVector2D m_centre{0.0f, 0.0f};
  mlVector2D m_direction{1.0f, 0.0f};
  float m_halfLength = 0.0f;
  float m_halfWidth = 0.0f;
  float m_boundingRadiusSquared = 0.0f;
};

// Separating-axis test of an axis-aligned box (centre, half extents) against an oriented rectangle (centre,
// half length and half width, unit direction of its length): true when they overlap.
bool Intersects(mlVector2D boxCentre, mlVector2D boxHalf, mlVector2D rectCentre, mlVector2D rectHalf, mlVector2D dir);
