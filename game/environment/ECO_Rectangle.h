// An axis-aligned rectangle of the ground plane (x and y).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class ecoRectangle {
 public:
  ecoRectangle() = default;
  ecoRectangle(float minX, float minY, float maxX, float maxY)
      : m_minX(minX), m_minY(minY), m_maxX(maxX), m_maxY(maxY) {}
  // Edges count as inside.
  bool Contains(const mlVector3D& point) const {
    return point.x >= m_minX && point.x <= m_maxX && point.y >= m_minY && point.y <= m_maxY;
  }

 private:
  float m_minX = 0.0f;
  float m_minY = 0.0f;
  float m_maxX = 0.0f;
  float m_maxY = 0.0f;
};
