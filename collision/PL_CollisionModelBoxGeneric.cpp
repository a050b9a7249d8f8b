/*
 * Implements boxes as a centre, three radii and their reciprocals, leaving the direction of the
 * axes to virtual calls that derived boxes answer. Corners, planes and triangles come from tables
 * for a box of radii 1, scaled by the radii and then turned. Both line tests start from
 * FaceDistances, which measures the segment's ends against the six faces, and then look for
 * crossings that lie inside the other faces. The radii, reciprocals and bounding radius describe
 * one size, so code that changes one has to update the others.
 */
#include "collision/PL_CollisionModelBoxGeneric.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTriangle.h"
#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"

#include <cmath>

// The index encodes the signs: bit 0 makes x negative, bit 1 y and bit 2 z. Point 5 has bits 0 and
// 2 set and is (-1, +1, -1). The triangle and edge tables rely on this order.
const mlVector3D plCollisionModelBoxGeneric::s_localPointArray[kPointCount] = {
    {+1.0f, +1.0f, +1.0f}, {-1.0f, +1.0f, +1.0f}, {+1.0f, -1.0f, +1.0f}, {-1.0f, -1.0f, +1.0f},
    {+1.0f, +1.0f, -1.0f}, {-1.0f, +1.0f, -1.0f}, {+1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f},
};

// Face i + 3 is opposite face i; the line tests and the snapshot depend on this order.
const mlVector3D plCollisionModelBoxGeneric::s_localNormalArray[kFaceCount] = {
    {+1.0f, 0.0f, 0.0f}, {0.0f, +1.0f, 0.0f}, {0.0f, 0.0f, +1.0f},
    {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f},
};

// Triangles 2i and 2i + 1 cover face i of the normal array, which lets the snapshot find a normal
// by halving the triangle number.
const int plCollisionModelBoxGeneric::s_triangleIndexList[kTriangleCount][3] = {
    {4, 0, 6}, {6, 0, 2}, {4, 5, 1}, {4, 1, 0}, {0, 1, 3}, {2, 0, 3},
    {1, 5, 7}, {3, 1, 7}, {7, 6, 3}, {3, 6, 2}, {5, 4, 7}, {7, 4, 6},
};

// The two arrays are read in parallel, one edge per position; the ends of an edge differ in
// exactly one index bit, as 1 and 5 do.
const int plCollisionModelBoxGeneric::s_edgePointIndexArrayA[kEdgeCount] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 6};
const int plCollisionModelBoxGeneric::s_edgePointIndexArrayB[kEdgeCount] = {1, 2, 4, 3, 5, 3, 6, 7, 5, 6, 7, 7};

namespace {

// Faces whose distances differ by less than this run parallel to the segment and are ignored.
constexpr float kParallel = 1e-5f;
// One tenth of the largest float: the starting values of the entry and exit searches.
constexpr float kFarAway = 3.4028235e37f;
// The first-hit search starts beyond any fraction of the segment.
constexpr float kNoHit = 2.0f;

constexpr const char* kRadiiText = "radii: (";
constexpr const char* kRadiiCloseText = ")";

mlVector3D plCollisionModelBoxGeneric_Scale(const mlVector3D& a, const mlVector3D& b) {
  return mlVector3D(a.x * b.x, a.y * b.y, a.z * b.z);
}

// No component may be 0, so a box needs some thickness on each axis.
mlVector3D plCollisionModelBoxGeneric_Reciprocal(const mlVector3D& v) {
  return mlVector3D(1.0f / v.x, 1.0f / v.y, 1.0f / v.z);
}

// Whether the meeting point with face i, at fraction s, lies inside every other face.
bool plCollisionModelBoxGeneric_InsideOtherFaces(const float* a, const float* b, int i, float s) {
  for (int j = 0; j < plCollisionModelBoxGeneric::kFaceCount; ++j) {
    // Distances change linearly along the segment, so the ends are blended. Face i is left out
    // because rounding could put the point slightly outside the very face it lies on.
    if (j != i && (1.0f - s) * a[j] + s * b[j] > 0.0f) return false;
  }
  return true;
}

}  // namespace

plCollisionModelBoxGeneric::plCollisionModelBoxGeneric() : m_radii(mlVector3DOne), m_ooRadii(mlVector3DOne) {}

// The result is a cube with this half edge, so the bounding radius is larger than the argument: 1
// gives about 1.73.
void plCollisionModelBoxGeneric::SetRadius(float radius) {
  SetRadii(mlVector3D(radius, radius, radius));
}

void plCollisionModelBoxGeneric::SetRadii(const mlVector3D& radii) {
  m_radii = radii;
  m_ooRadii = plCollisionModelBoxGeneric_Reciprocal(radii);
  m_radius = radii.Magnitude();
}

// The minimum must lie below the maximum on each axis, or a radius becomes 0 or negative. Corners
// at -1 and 3 on an axis give centre 1 and radius 2.
void plCollisionModelBoxGeneric::RebuildData(const mlVector3D& min, const mlVector3D& max) {
  const mlVector3D size = max - min;
  m_centre = (min + max) * 0.5f;
  m_radius = size.Magnitude() * 0.5f;
  m_radii = size * 0.5f;
  m_ooRadii = plCollisionModelBoxGeneric_Reciprocal(m_radii);
}

void plCollisionModelBoxGeneric::TransformCoordinates(const mlTransform& transform) {
  plCollisionModel::TransformCoordinates(transform);
  // Each half edge is turned separately, and the absolute parts are summed into radii along the
  // world axes that enclose the turned box. Radii (2, 1, 1) turned 90 degrees about z become (1,
  // 2, 1).
  const mlVector3D x = transform.TransformVector(mlVector3D(m_radii.x, 0.0f, 0.0f));
  const mlVector3D y = transform.TransformVector(mlVector3D(0.0f, m_radii.y, 0.0f));
  const mlVector3D z = transform.TransformVector(mlVector3D(0.0f, 0.0f, m_radii.z));
  SetRadii(mlVector3D(std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                      std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                      std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)));
}

void plCollisionModelBoxGeneric::TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) {
  // The cast is unchecked, so the source must be a box.
  const auto& box = static_cast<const plCollisionModelBoxGeneric&>(source);
  const mlVector3D scaled = box.m_radii * scale;
  // A copy re-fitted at an unchanged scale keeps its reciprocals and bounding radius.
  if (scaled.x != m_radii.x || scaled.y != m_radii.y || scaled.z != m_radii.z) {
    m_radii = scaled;
    // Reciprocals shrink as the radii grow: a radius of 2 at scale 2 becomes 4, and its reciprocal
    // goes from 0.5 to 0.25.
    m_ooRadii = box.m_ooRadii * (1.0f / scale);
    m_radius = box.m_radius * scale;
  }
  // The centre stays outside the size check, because a box can move without changing size.
  m_centre = matrix.TransformPoint(box.m_centre);
}

int plCollisionModelBoxGeneric::GetPointCount() const {
  return kPointCount;
}

mlVector3D plCollisionModelBoxGeneric::GetPoint(int i) const {
  // The radii are measured along the box's own axes, so scaling has to come before turning.
  return m_centre + TransformVector(plCollisionModelBoxGeneric_Scale(s_localPointArray[i], m_radii));
}

plCollisionPlane plCollisionModelBoxGeneric::GetPlane(int i) const {
  plCollisionPlane plane;
  plane.normal = TransformVector(s_localNormalArray[i]);
  // The local normal picks out one radius. For an unturned box with centre x 5 and radius 2, face
  // 0 has distance 7 and face 3 has -5 + 2 = -3, which is the plane x = 3.
  plane.distance = plane.normal * m_centre + std::fabs(s_localNormalArray[i] * m_radii);
  return plane;
}

bool plCollisionModelBoxGeneric::IsPointInModel(const mlVector3D& p) const {
  const mlVector3D d = p - m_centre;
  return std::fabs(d * GetAxisI()) <= m_radii.x && std::fabs(d * GetAxisJ()) <= m_radii.y &&
         std::fabs(d * GetAxisK()) <= m_radii.z;
}

bool plCollisionModelBoxGeneric::IsAbovePlane(const plCollisionPlane& plane) const {
  const mlVector3D& n = plane.normal;
  // This is the farthest that any corner reaches from the centre along the normal; a box that just
  // touches the plane is not above it.
  const float reach = m_radii.x * std::fabs(n * GetAxisI()) + m_radii.y * std::fabs(n * GetAxisJ()) +
                      m_radii.z * std::fabs(n * GetAxisK());
  return n * m_centre - plane.distance > reach;
}

// Builds the matrix that takes the other box's unit coordinates, -1 to 1 along its axes, into this
// box's unit coordinates, where a point is inside when each component is within -1 to 1. If this
// radius is 2 and an aligned neighbour of radius 1 sits 4 away on x, row 0 has x 0.5 and row 3 has
// x 2, so the near side maps to 1.5, outside.
void plCollisionModelBoxGeneric::GetCacheMatrix(mlMatrix3x4& out, const plCollisionModelBoxGeneric& other) const {
  const mlVector3D& i = GetAxisI();
  const mlVector3D& j = GetAxisJ();
  const mlVector3D& k = GetAxisK();
  const mlVector3D* otherAxes[3] = {&other.GetAxisI(), &other.GetAxisJ(), &other.GetAxisK()};
  mlVector3D* rows[3] = {&out.row0, &out.row1, &out.row2};
  for (int r = 0; r < 3; ++r) {
    const float otherRadius = other.m_radii[r];
    const mlVector3D& axis = *otherAxes[r];
    rows[r]->Set(m_ooRadii.x * otherRadius * (axis * i), m_ooRadii.y * otherRadius * (axis * j),
                 m_ooRadii.z * otherRadius * (axis * k));
  }
  const mlVector3D d = other.m_centre - m_centre;
  out.row3.Set(m_ooRadii.x * (d * i), m_ooRadii.y * (d * j), m_ooRadii.z * (d * k));
}

// Distances are positive outside a face and negative inside. False means that both ends lie
// outside one same face, a certain miss; true still leaves the crossings to be checked. With
// radius 1 and x running from -3 to 3, face 0 gets -4 and 2, face 3 gets 2 and -4.
bool plCollisionModelBoxGeneric::FaceDistances(float (&a)[kFaceCount], float (&b)[kFaceCount], const mlVector3D& p0,
                                               const mlVector3D& p1) const {
  const mlVector3D local0 = GetPointLocal(p0);
  const mlVector3D local1 = GetPointLocal(p1);
  for (int axis = 0; axis < 3; ++axis) {
    a[axis] = local0[axis] - m_radii[axis];
    b[axis] = local1[axis] - m_radii[axis];
    a[axis + 3] = -local0[axis] - m_radii[axis];
    b[axis + 3] = -local1[axis] - m_radii[axis];
  }
  for (int i = 0; i < kFaceCount; ++i) {
    if (a[i] > 0.0f && b[i] > 0.0f) return false;
  }
  return true;
}

bool plCollisionModelBoxGeneric::TestLine(float& tEnter, float& tExit, const mlVector3D& p0,
                                          const mlVector3D& p1) const {
  float a[kFaceCount], b[kFaceCount];
  if (!FaceDistances(a, b, p0, p1)) return false;
  // The limits start crossed over, so a line that meets no face leaves the entry above the exit
  // and fails the final test.
  tEnter = kFarAway;
  tExit = -kFarAway;
  for (int i = 0; i < kFaceCount; ++i) {
    // This avoids dividing by nearly 0; a parallel face still takes part in the check against the
    // other faces.
    if (std::fabs(a[i] - b[i]) < kParallel) continue;
    // This is where the distance falls to 0: 2 and -4 give 2 / 6, a third of the way.
    const float s = a[i] / (a[i] - b[i]);
    if (!plCollisionModelBoxGeneric_InsideOtherFaces(a, b, i, s)) continue;
    if (s < tEnter) tEnter = s;
    if (s > tExit) tExit = s;
  }
  // The fractions belong to the extended line and may lie outside 0 to 1. With radius 1, a segment
  // from x = 0 to 3 enters at -1/3 and leaves at 1/3, which still counts as an overlap.
  return tEnter <= tExit && tExit >= 0.0f && tEnter <= 1.0f;
}

bool plCollisionModelBoxGeneric::TestLine(float& t, mlVector3D& normal, const mlVector3D& p0,
                                          const mlVector3D& p1) const {
  // Set before the early return, so a rejected segment also leaves a fraction beyond its end.
  t = kNoHit;
  float a[kFaceCount], b[kFaceCount];
  if (!FaceDistances(a, b, p0, p1)) return false;
  const mlMatrix3x3& axes = GetAxes();
  const mlVector3D* rows[3] = {&axes.row0, &axes.row1, &axes.row2};
  for (int i = 0; i < kFaceCount; ++i) {
    if (std::fabs(a[i] - b[i]) < kParallel) continue;
    const float s = a[i] / (a[i] - b[i]);
    if (s >= t || !plCollisionModelBoxGeneric_InsideOtherFaces(a, b, i, s)) continue;
    t = s;
    normal = i < 3 ? *rows[i] : *rows[i - 3] * -1.0f;
  }
  // A segment that starts inside finds its smallest crossing behind p0, below 0, and reports no
  // hit. The fraction and normal may have been written even then, so they count only after true.
  return t >= 0.0f && t <= 1.0f;
}

void plCollisionModelBoxGeneric::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                                                 const mlVector3D& p1, float radius) const {
  float t;
  // The bounding sphere rejects distant sweeps before any triangle is built; the fraction itself
  // is not used.
  if (!TestSweptSphere(t, p0, p1, radius)) return;
  const mlVector3D middle = (p0 + p1) * 0.5f;
  // One sphere around the middle encloses the whole sweep: a length of 6 and radius 1 give reach
  // 4. It is wider than the sweep, so some triangles beside the path are taken too.
  const float reach = radius + (p0 - p1).Magnitude() * 0.5f;
  const mlMatrix3x3& axes = GetAxes();
  for (int k = 0; k < kTriangleCount && !snapshot.IsTriangleArrayFull(); ++k) {
    const int* corners = s_triangleIndexList[k];
    // The triangle is built in the next free slot. The count moves on only when it is kept, so a
    // rejected one is overwritten by the next.
    CollisionTriangle& triangle = snapshot.triangles[snapshot.triangleCount];
    // The second and third corners swap, so that the corners run clockwise seen from outside.
    triangle.corner0 = GetPoint(corners[0]);
    triangle.corner1 = GetPoint(corners[2]);
    triangle.corner2 = GetPoint(corners[1]);
    // Integer division maps the triangle to its face: 6 and 7 both give face 3.
    triangle.normal = axes.Transform(s_localNormalArray[k / 2]);
    triangle.material = nullptr;
    triangle.userData = nullptr;
    if (plCollUtil_SphereTriangleIntersection(middle, reach, triangle)) ++snapshot.triangleCount;
  }
}

void plCollisionModelBoxGeneric::SerialiseData(pkSerialiser& s) {
  // The shared fields come first in the block, and the rebuild below needs the centre they read.
  plCollisionModel::SerialiseData(s);
  mlVector3D radii = m_radii;
  s.TextFormatting(kRadiiText);
  s.Serialise(radii.x).Serialise(radii.y).Serialise(radii.z);
  s.TextFormatting(kRadiiCloseText);
  s.TextNewLine();
  // Writing must stop here, because the virtual RebuildData would reset an oriented box's axes to
  // identity.
  if (!s.Input()) return;
  if (s.Good()) {
    plDataCheck(s, plDataCheck_IsValid(radii), "plCollisionModelBox", "radii not finite");
    plDataCheck(s, radii.x > 0.0f && radii.y > 0.0f && radii.z > 0.0f, "plCollisionModelBox", "radius not above 0");
    m_radii = radii;
  }
  // The file carries no orientation and its bounding radius may disagree: both come from the corners.
  RebuildData(m_centre - m_radii, m_centre + m_radii);
}
