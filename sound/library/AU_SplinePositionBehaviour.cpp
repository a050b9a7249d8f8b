/*
 * Searches the polyline segment by segment for the point nearest the listener, comparing squared
 * distances.
 */
#include "sound/library/AU_SplinePositionBehaviour.h"

namespace {

// Projects p on the line and limits the result to the segment. For a = (0,0,0), b = (10,0,0), p =
// (4,3,0): t = 40 / 100 = 0.4, giving (4,0,0). With p.x = 12, t = 1.2 is cut to 1, giving b.
mlVector3D ClosestPointOnSegment(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D ab = b - a;
  const float lengthSquared = ab.MagnitudeSquared();
  // Two equal neighbouring points make a segment without length; returning here avoids dividing by
  // zero.
  if (lengthSquared <= 0.0f) return a;
  float t = ((p - a) * ab) / lengthSquared;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return a + ab * t;
}

}  // namespace

mlVector3D auSplinePositionBehaviour::CalculatePosition() const {
  if (m_points.empty()) return mlVector3DZero;
  const mlVector3D& reference = GetReferencePosition();
  // Starting from the first point also covers a line of one point, for which the loop never runs.
  mlVector3D best = m_points[0];
  float bestDistance = (best - reference).MagnitudeSquared();
  for (std::size_t i = 1; i < m_points.size(); ++i) {
    const mlVector3D candidate = ClosestPointOnSegment(m_points[i - 1], m_points[i], reference);
    const float distance = (candidate - reference).MagnitudeSquared();
    // Strictly less, so on a tie the earlier segment's point is kept.
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}
