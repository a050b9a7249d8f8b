/*
 * Builds a rectangle around a segment and tests points and axis-aligned boxes against it in the
 * ground plane, ignoring height. Setup derives the half extents and squared bounding radius that
 * Contains relies on; the free Intersects works from its arguments alone.
 */
#include "game/environment/eco/ECO_Rectangle.h"

#include <cmath>

void ecoRectangle::Setup(const mlVector3D& a, const mlVector3D& b, float width) {
  m_centre.Set(0.5f * (a.x + b.x), 0.5f * (a.y + b.y));
  mlVector2D direction(b.x - a.x, b.y - a.y);
  float length = direction.Magnitude();
  if (length < 0.001f) {
    direction.Set(1.0f, 0.0f);
    length = 1.0f;
  } else {
    direction.Set(direction.x / length, direction.y / length);
  }
  m_direction = direction;
  // From (0, 0) to (10, 0) with width 2: half length 7, half width 2, squared radius 53.
  m_halfLength = 0.5f * length + width;
  m_halfWidth = width;
  m_boundingRadiusSquared = m_halfLength * m_halfLength + m_halfWidth * m_halfWidth;
}

bool ecoRectangle::Contains(const mlVector3D& p) const {
  const float dx = p.x - m_centre.x;
  const float dy = p.y - m_centre.y;
  if (dx * dx + dy * dy > m_boundingRadiusSquared) return false;
  // The cross product is the distance from the centre line because the direction has unit length.
  if (std::fabs(dx * m_direction.y - dy * m_direction.x) > m_halfWidth) return false;
  return std::fabs(dx * m_direction.x + dy * m_direction.y) <= m_halfLength;
}

bool Intersects(mlVector2D boxCentre, mlVector2D boxHalf, mlVector2D rectCentre, mlVector2D rectHalf, mlVector2D dir) {
  const float dx = rectCentre.x - boxCentre.x;
  const float dy = rectCentre.y - boxCentre.y;
  // One axis with a gap settles it: the box's two axes first, then the rectangle's.
  if (std::fabs(dx) > boxHalf.x + std::fabs(dir.x * rectHalf.x) + std::fabs(dir.y * rectHalf.y)) return false;
  if (std::fabs(dy) > boxHalf.y + std::fabs(dir.y * rectHalf.x) + std::fabs(dir.x * rectHalf.y)) return false;
  if (std::fabs(dir.x * dx + dir.y * dy) > rectHalf.x + std::fabs(dir.x * boxHalf.x) + std::fabs(dir.y * boxHalf.y))
    return false;
  return std::fabs(dir.y * dx - dir.x * dy) <= rectHalf.y + std::fabs(dir.y * boxHalf.x) + std::fabs(dir.x * boxHalf.y);
}
