/*
 * Supplies what the collision shapes share: a bounding sphere, its movement, the swept-sphere test
 * and the serialised block. Serialise frames the block and checks the version, then hands over to
 * the virtual SerialiseData, which a shape extends with its own fields. The swept-sphere test sees
 * only the bounding sphere, so a shape can use it as a quick rejection before looking at its real
 * surface. The queries that need a surface answer no here until a shape overrides them.
 */
#include "collision/PL_CollisionModel.h"

#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"

namespace {

constexpr const char* kBlockName = "CollModel";
constexpr const char* kVersionText = "Version\t";
constexpr const char* kCentreText = "center: (";
constexpr const char* kCloseText = ")";
constexpr const char* kRadiusText = "Radius: ";
constexpr const char* kReboundText = "Rebound: ";
constexpr const char* kFrictionText = "Friction: ";

}  // namespace

// One call serves both directions: the value is passed by reference, so reading replaces it and
// writing leaves the caller's copy as the source.
void plCollisionModel::SerialiseItem(pkSerialiser& s, const char* text, float& value) {
  s.TextFormatting(text);
  s.Serialise(value);
  s.TextNewLine();
}

plCollisionModel::plCollisionModel() : m_radius(0.0f), m_centre(mlVector3DZero) {}

plCollisionModel::plCollisionModel(const mlVector3D& centre, float radius) : m_radius(radius), m_centre(centre) {}

plCollisionModel::~plCollisionModel() = default;

void plCollisionModel::SetRadius(float radius) {
  m_radius = radius;
}

void plCollisionModel::SetCenter(const mlVector3D& centre) {
  m_centre = centre;
}

void plCollisionModel::TransformCoordinates(const mlTransform& transform) {
  m_centre = transform.TransformPoint(m_centre);
}

// The result depends on the source alone, not on this model's previous state, so repeated re-fits
// do not pile up rounding errors. The scale has to agree with the one inside the matrix, since the
// radius sees only the factor and the centre only the matrix.
void plCollisionModel::TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) {
  m_radius = scale * source.m_radius;
  m_centre = matrix.TransformPoint(source.m_centre);
}

void plCollisionModel::Translate(const mlVector3D& offset) {
  m_centre += offset;
}

void plCollisionModel::GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const {
  xMin = m_centre.x - m_radius;
  xMax = m_centre.x + m_radius;
  yMin = m_centre.y - m_radius;
  yMax = m_centre.y + m_radius;
}

bool plCollisionModel::IsPointInModel(const mlVector3D&) const {
  return false;
}

// Both fractions stay unwritten, so a caller may read them only after a true result.
bool plCollisionModel::TestLine(float&, float&, const mlVector3D&, const mlVector3D&) const {
  return false;
}

void plCollisionModel::GetCollisionSnapshotSweptSphere(plCollisionSnapshot&, const mlVector3D&, const mlVector3D&,
                                                       float) const {}

void plCollisionModel::SerialiseData(pkSerialiser& s) {
  // Reading goes into local copies, so that a stream that fails leaves the model's centre and
  // radius as they were.
  mlVector3D centre = m_centre;
  float radius = m_radius;
  // The model has no rebound or friction of its own: these are read and dropped, and written as 0.
  float rebound = 0.0f;
  float friction = 0.0f;
  s.TextFormatting(kCentreText);
  s.Serialise(centre.x).Serialise(centre.y).Serialise(centre.z);
  s.TextFormatting(kCloseText);
  s.TextNewLine();
  SerialiseItem(s, kRadiusText, radius);
  SerialiseItem(s, kReboundText, rebound);
  SerialiseItem(s, kFrictionText, friction);
  // Writing ends here, as does a failed read; only values read from a good stream reach the
  // members.
  if (!s.Input() || !s.Good()) return;
  plDataCheck(s, plDataCheck_IsValid(centre), "plCollisionModel", "centre not finite");
  plDataCheck(s, mlIsValid(radius), "plCollisionModel", "radius not finite");
  m_centre = centre;
  m_radius = radius;
}

bool plCollisionModel::TestSweptSphere(float& t, const mlVector3D& p0, const mlVector3D& p1, float r0, float r1) const {
  const mlVector3D d = p1 - p0;
  // This is the distance along the sweep times the sweep's length, so dividing by the squared
  // length gives the fraction. For a sweep from (0, 0, 0) to (10, 0, 0) and a centre at (4, 3, 0)
  // it is 40 of 100, so 0.4, with a squared distance of 9.
  const float projection = d * (m_centre - p0);
  const float lengthSquared = d * d;
  float distanceSquared;
  float sweepRadius;
  // A sweep of no length has projection 0 and lands here, which keeps the division in the next
  // branch away from 0.
  if (projection <= 0.0f) {
    distanceSquared = (p0 - m_centre).MagnitudeSquared();
    sweepRadius = r0;
  } else if (projection <= lengthSquared) {
    const float s = projection / lengthSquared;
    distanceSquared = (p0 + d * s - m_centre).MagnitudeSquared();
    sweepRadius = r0 + s * (r1 - r0);
  } else {
    distanceSquared = (p1 - m_centre).MagnitudeSquared();
    sweepRadius = r1;
  }
  const float reach = sweepRadius + m_radius;
  // Comparing squares saves a root; spheres that just touch count as a hit.
  if (distanceSquared > reach * reach) return false;
  // A sphere that does not move touches at once (the fraction would be 0/0).
  t = lengthSquared > 0.0f ? projection / lengthSquared : 0.0f;
  return true;
}

bool plCollisionModel::TestSweptSphere(float& t, const mlVector3D& p0, const mlVector3D& p1, float radius) const {
  return TestSweptSphere(t, p0, p1, radius, radius);
}

void plCollisionModel::Serialise(pkSerialiser& s) {
  s.BeginBlock(kBlockName, nullptr);
  // When writing, this value goes out unchanged and the data follows; when reading, it is replaced
  // by the block's own version.
  int version = kVersion;
  s.TextFormatting(kVersionText);
  s.Serialise(version);
  s.TextNewLine();
  if (version == kVersion) {
    SerialiseData(s);
  } else {
    s.SeekBlockEnd();
  }
  s.EndBlock(kBlockName);
}
