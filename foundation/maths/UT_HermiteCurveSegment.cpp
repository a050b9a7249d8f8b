/*
 * Turns two points with tangents into a cubic whose coefficients are the rows of a matrix, so
 * sampling is one product of the powers of t with that matrix. Distance takes those powers from
 * the table in utHermiteCurveSegmentWalk, building it on first use, and falls back to the base
 * class while another walk holds the table.
 */
#include "foundation/maths/UT_HermiteCurveSegment.h"

#include "foundation/maths/UT_HermiteCurveSegmentWalk.h"
#include "foundation/support/QOR_FatalError.h"

namespace {

mlVector4D HermiteRow(const mlVector3D& v, float w) {
  return mlVector4D(v.x, v.y, v.z, w);
}

mlVector3D HermitePosition(const mlMatrix4x4& m, const mlVector4D& powers) {
  const mlVector4D p = m.TransformVector(powers);
  return mlVector3D(p.x, p.y, p.z);
}

}  // namespace

utHermiteCurveSegment::utHermiteCurveSegment() : m_coefficients(mlMatrix4x4Identity) {}

utHermiteCurveSegment::utHermiteCurveSegment(const Point& start, const Point& end) {
  Set(start, end);
}

// At t = 0 only the last row, p0, remains; at t = 1 the four rows add up to p1. The tangents are
// derivatives by t, so they scale with the parameter range of 0 to 1.
void utHermiteCurveSegment::Set(const Point& start, const Point& end) {
  const mlVector3D& p0 = start.position;
  const mlVector3D& t0 = start.tangent;
  const mlVector3D& p1 = end.position;
  const mlVector3D& t1 = end.tangent;
  m_coefficients = mlMatrix4x4(HermiteRow(2.0f * p0 + t0 - 2.0f * p1 + t1, 0.0f),
                               HermiteRow(-3.0f * p0 - 2.0f * t0 + 3.0f * p1 - t1, 0.0f), HermiteRow(t0, 0.0f),
                               HermiteRow(p0, 1.0f));
}

utHermiteBase::Point utHermiteCurveSegment::operator[](float t) const {
  Point point;
  point.position = HermitePosition(m_coefficients, mlVector4D(t * t * t, t * t, t, 1.0f));
  point.tangent = HermitePosition(m_coefficients, mlVector4D(3.0f * t * t, 2.0f * t, 1.0f, 0.0f));
  return point;
}

mlVector3D utHermiteCurveSegment::PositionAtTime(float t) const {
  return HermitePosition(m_coefficients, mlVector4D(t * t * t, t * t, t, 1.0f));
}

float utHermiteCurveSegment::Distance(int n) const {
  // The fallback samples through PositionAtTime, so it neither touches the table nor limits n.
  if (utHermiteCurveSegmentWalk::s_nestingCheck) {
    return utHermiteBase::Distance(n);
  }
  utHermiteCurveSegmentWalk::s_nestingCheck = true;
  if (!utHermiteCurveSegmentWalk::s_inputVectorsBuilt) {
    utHermiteCurveSegmentWalk::BuildInputVectors();
  }
  if (n < 0 || n > kMaxSteps) {
    qorFatalErrorMinimal();
  }
  // Row m divides by m - 1, so n steps need row n + 1: n = 4 reads row 5, with t = 0, 0.25, 0.5,
  // 0.75 and 1. The largest n, 38, reads the last row, 39.
  const mlVector4D* row = utHermiteCurveSegmentWalk::s_inputVectors[n + 1];
  float sum = 0.0f;
  mlVector3D previous = HermitePosition(m_coefficients, row[0]);
  for (int k = 1; k <= n; ++k) {
    const mlVector3D position = HermitePosition(m_coefficients, row[k]);
    sum += mlDistanceBetween(position, previous);
    previous = position;
  }
  utHermiteCurveSegmentWalk::s_nestingCheck = false;
  return sum;
}
