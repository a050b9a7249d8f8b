/*
 * Finds when and how two models touch while each moves from a start to an end position, with time
 * running from 0 to 1 over the step. Test sorts the pair by type, runs the routine from the
 * matching table cell and turns the normal back if it had swapped the pair. The routines read the
 * pair from members and write into m_result, so one object handles one pair at a time. The normals
 * set here in m_result point from the second model towards the first.
 */
#include "collision/PL_CollisionTestCase.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "collision/PL_CollisionModelPath.h"

#include <cmath>
#include <utility>

namespace {

// Below this squared relative speed two spheres move together.
constexpr float kStill = 1e-6f;
// The margin added to most depths, so that a pushed-out model ends clear of the other.
constexpr float kDepthMargin = 0.01f;
// The sphere-cylinder sweep counts a larger margin.
constexpr float kCylinderDepthMargin = 0.1f;
// Capsule axes nearer than this cross, and their side normal cannot be told.
constexpr float kCrossingDistance = 0.001f;

using T = plCollisionTestCase;

// The filled cells of the dispatch table, [lower type][higher type]; null below the diagonal.
constexpr T::TestFunction kTable[T::kTypeCount][T::kTypeCount] = {
    {&T::SphereSphereTests, &T::XXXMeshTests, &T::SphereBoxTests, &T::SphereCylinderTests, &T::SphereBoxTests,
     &T::SphereCylinderTests, &T::SphereCapsuleTests, &T::XXXMeshTests},
    {nullptr, &T::MeshXXXTests, &T::MeshXXXTests, &T::MeshXXXTests, &T::MeshXXXTests, &T::MeshXXXTests,
     &T::MeshXXXTests, &T::MeshXXXTests},
    {nullptr, nullptr, &T::BoxBoxTest, &T::BoxCylinderTests, &T::BoxBoxTest, &T::BoxCylinderTests, &T::BoxCylinderTests,
     &T::XXXMeshTests},
    {nullptr, nullptr, nullptr, &T::CylinderCylinderTests, &T::CylinderBoxTests, &T::CylinderCylinderTests,
     &T::CylinderCylinderTests, &T::XXXMeshTests},
    {nullptr, nullptr, nullptr, nullptr, &T::BoxBoxTest, &T::BoxCylinderTests, &T::BoxCylinderTests, &T::XXXMeshTests},
    {nullptr, nullptr, nullptr, nullptr, nullptr, &T::CylinderCylinderTests, &T::CylinderCylinderTests,
     &T::XXXMeshTests},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &T::CapsuleCapsuleTests, &T::XXXMeshTests},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &T::XXXMeshTests},
};

// Fills the dispatch table before main runs.
struct plCollisionTestCase_TableFiller {
  plCollisionTestCase_TableFiller() {
    for (int lower = 0; lower < T::kTypeCount; ++lower) {
      for (int higher = 0; higher < T::kTypeCount; ++higher) {
        T::s_testFunctionArray[lower * T::kTypeCount + higher] = kTable[lower][higher];
      }
    }
    T::s_testFunctionArray[T::kSpareCell] = &T::DummyFunction;
  }
};

const plCollisionTestCase_TableFiller s_tableFiller;

// The times t1 <= t2 at which two centres whose difference moves from d0 by v over the step are R apart;
// false when they never are. A still pair divides by the least motion instead of zero.
bool SweptContactTimes(const mlVector3D& d0, const mlVector3D& v, float R, float& t1, float& t2) {
  // Solves |d0 + v t| = R as a t^2 + b t + c = 0. Centres 10 apart closing by 10 with R = 2 give a
  // = 100, b = -200, c = 96, a root of 40, t1 = 160 / 200 = 0.8 and t2 = 1.2.
  const float a = v * v;
  const float b = 2.0f * (v * d0);
  const float c = d0 * d0 - R * R;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return false;
  // With no motion at all the answer is true with both times 0 whatever the distance, so callers
  // must first settle still pairs that are apart.
  const float aSafe = a > kStill ? a : kStill;
  const float root = std::sqrt(disc);
  t1 = (-b - root) / (2.0f * aSafe);
  t2 = (-b + root) / (2.0f * aSafe);
  return true;
}

}  // namespace

// Zeroed before any dynamic initialiser runs, so the cells written by the filler earlier in the
// file are not cleared here.
plCollisionTestCase::TestFunction plCollisionTestCase::s_testFunctionArray[kCellCount];

plCollisionTestCase::plCollisionTestCase()
    : m_modelA0(nullptr),
      m_modelA1(nullptr),
      m_modelB0(nullptr),
      m_modelB1(nullptr),
      m_lastOutcode(nullptr),
      m_normaliseDirection(mlVectorX) {}

bool plCollisionTestCase::Test(const plCollisionModelPath* a, const plCollisionModelPath* b, int& lastOutcode) {
  return Test(a->GetModelT0(), a->GetModelT1(), b->GetModelT0(), b->GetModelT1(), lastOutcode);
}

bool plCollisionTestCase::Test(const plCollisionModel* a0, const plCollisionModel* a1, const plCollisionModel* b0,
                               const plCollisionModel* b1, int& lastOutcode) {
  m_result.Reset();
  // The end models decide the type; each start model must be of the same one, since the routines
  // cast both alike.
  int typeA = a1->GetType();
  int typeB = b1->GetType();
  const bool swapped = typeB < typeA;
  if (swapped) {
    std::swap(a0, b0);
    std::swap(a1, b1);
    std::swap(typeA, typeB);
  }
  m_modelA0 = a0;
  m_modelA1 = a1;
  m_modelB0 = b0;
  m_modelB1 = b1;
  m_lastOutcode = &lastOutcode;
  // Sorting keeps the null cells below the diagonal out of reach. Type 6 against type 0 is swapped
  // and finds row 0, cell 6, SphereCapsuleTests.
  const TestFunction test = s_testFunctionArray[typeA * kTypeCount + typeB];
  const bool contact = (this->*test)();
  // The routine saw the pair in sorted order, so its normal has to be turned for the caller.
  if (contact && swapped) m_result.normal *= -1.0f;
  return contact;
}

void plCollisionTestCase::CalculateNormaliseDir() {
  m_normaliseDirection = m_modelA0->GetCenter() - m_modelB0->GetCenter();
  if (!m_normaliseDirection.NormaliseSafe()) m_normaliseDirection = mlVectorX;
}

bool plCollisionTestCase::SphereEarlyOut() const {
  const float R = m_modelA1->GetRadius() + m_modelB1->GetRadius();
  const mlVector3D d0 = m_modelB0->GetCenter() - m_modelA0->GetCenter();
  const mlVector3D d1 = m_modelB1->GetCenter() - m_modelA1->GetCenter();
  const mlVector3D v = d1 - d0;
  const float a = v * v;
  // A still pair that overlaps goes on to the exact test before a near-zero a becomes a divisor.
  if (a < kStill && d1 * d1 < R * R) return false;
  const float b = 2.0f * (v * d0);
  const float c = d0 * d0 - R * R;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return true;
  const float t1 = (-b - std::sqrt(disc)) / (2.0f * a);
  // Negated so that a motionless pair that is apart, whose time is 0 / 0, also counts as out,
  // along with pairs that would first touch after the step.
  if (!(t1 <= 1.0f)) return true;
  const float t2 = (-b + std::sqrt(disc)) / (2.0f * a);
  return t2 < 0.0f;
}

bool plCollisionTestCase::SphereSphereTests() {
  const mlVector3D& a0 = m_modelA0->GetCenter();
  const mlVector3D& a1 = m_modelA1->GetCenter();
  const mlVector3D& b0 = m_modelB0->GetCenter();
  const mlVector3D& b1 = m_modelB1->GetCenter();
  const float R = m_modelA1->GetRadius() + m_modelB1->GetRadius();
  const mlVector3D d0 = b0 - a0;
  const mlVector3D d1 = b1 - a1;
  const mlVector3D v = d1 - d0;
  const float a = v * v;
  if (a < kStill && d1 * d1 > R * R) return false;
  float t1 = 0.0f, t2 = 0.0f;
  if (!SweptContactTimes(d0, v, R, t1, t2) || !(t1 <= 1.0f)) return false;
  // A first touch before the step means an overlap at its start, unless t2 shows that it had ended
  // by then. The contact is measured at the end positions.
  if (t1 < 0.0f) {
    if (t2 < 0.0f) return false;
    const float D = std::sqrt(d1 * d1);
    // Coincident end centres give no direction: push out along z, through the whole of both radii, rather
    // than answer a zero normal.
    m_result.normal = D > 0.0f ? (a1 - b1) * (1.0f / D) : mlVectorZ;
    m_result.depth = kDepthMargin + R - D;
    m_result.point = (a1 + b1) * 0.5f;
    m_result.time = 0.0f;
    return true;
  }
  const mlVector3D pA = mlInterpolate(t1, a0, a1);
  const mlVector3D pB = mlInterpolate(t1, b0, b1);
  mlVector3D normal = pA - pB;
  if (!normal.NormaliseSafe()) normal = mlVectorZ;
  m_result.normal = normal;
  // Radii 1 and 3 give (3 pA + pB) / 4, a point 1 away from pA. The weights use the start models,
  // so the radii must not change over the step.
  m_result.point = (pA * m_modelB0->GetRadius() + pB * m_modelA0->GetRadius()) * (1.0f / R);
  // The whole relative path left after first touch, in whatever direction: touching at 0.8 of a
  // path of 10 gives 0.01 + 0.2 * 10 = 2.01.
  m_result.depth = kDepthMargin + (1.0f - t1) * std::sqrt(a);
  m_result.time = t1;
  return true;
}

// The sphere pair as the capsule ends need it, writing to the caller's variables. Its normal
// points from A to B, against the one in m_result, and its time can be below zero for an earlier
// overlap, so the caller must turn the one and clamp the other.
bool SphereSphereTest(mlVector3D& point, mlVector3D& normal, float& depth, float& time, const mlVector3D& a0,
                      const mlVector3D& a1, float radiusA, const mlVector3D& b0, const mlVector3D& b1, float radiusB) {
  const float R = radiusA + radiusB;
  const mlVector3D d0 = b0 - a0;
  const mlVector3D d1 = b1 - a1;
  const mlVector3D v = d1 - d0;
  const float a = v * v;
  // The contact at the end positions, when the spheres rest in each other.
  const auto atEnd = [&]() {
    point = a1 + (b1 - a1) * (radiusA / R);
    mlVector3D n = d1;
    if (n.NormaliseSafe()) normal = n;
    depth = kDepthMargin + R - std::sqrt(d1 * d1);
  };
  if (a < kStill) {
    if (d1 * d1 > R * R) return false;
    atEnd();
    time = 0.0f;
    return true;
  }
  float t1 = 0.0f, t2 = 0.0f;
  if (!SweptContactTimes(d0, v, R, t1, t2) || !(t1 <= 1.0f)) return false;
  if (t1 < 0.0f) {
    if (t2 < 0.0f) return false;
    atEnd();
    if (depth < 0.0f) return false;
    time = t1;
    return true;
  }
  const mlVector3D pA = mlInterpolate(t1, a0, a1);
  const mlVector3D pB = mlInterpolate(t1, b0, b1);
  point = pA + (pB - pA) * (radiusA / R);
  mlVector3D n = pB - pA;
  n.NormaliseSafe();
  normal = n;
  // Only the approach along the normal counts here; sideways motion after the touch adds nothing.
  depth = kDepthMargin + n * ((a1 - pA) - (b1 - pB));
  if (depth < 0.0f) return false;
  time = t1;
  return true;
}

// Sweeps the four pairs of end spheres and keeps the earliest contact, then compares the two axes
// at the end positions for an overlap along the sides. The second stage measures what the first
// contact's push would leave and adds its own push to it.
bool plCollisionTestCase::CapsuleCapsuleTests() {
  if (SphereEarlyOut()) return false;
  const auto& A0 = static_cast<const plCollisionModelCapsule&>(*m_modelA0);
  const auto& A1 = static_cast<const plCollisionModelCapsule&>(*m_modelA1);
  const auto& B0 = static_cast<const plCollisionModelCapsule&>(*m_modelB0);
  const auto& B1 = static_cast<const plCollisionModelCapsule&>(*m_modelB1);
  const float rA = A1.GetCylinderRadius();
  const float rB = B1.GetCylinderRadius();
  const mlVector3D aEnds0[2] = {A0.GetTop(), A0.GetBottom()};
  const mlVector3D aEnds1[2] = {A1.GetTop(), A1.GetBottom()};
  const mlVector3D bEnds0[2] = {B0.GetTop(), B0.GetBottom()};
  const mlVector3D bEnds1[2] = {B1.GetTop(), B1.GetBottom()};
  // (A top, B top), (A bottom, B top), (A top, B bottom), (A bottom, B bottom).
  float best = plCollisionResult::kNoContact;
  for (int k = 0; k < 4; ++k) {
    const int i = k & 1;
    const int j = k >> 1;
    mlVector3D point, normal;
    float depth, time;
    if (!SphereSphereTest(point, normal, depth, time, aEnds0[i], aEnds1[i], rA, bEnds0[j], bEnds1[j], rB)) continue;
    // Compared with the unclamped time, so among ends that already overlapped the one that touched
    // longest ago wins.
    if (!(time < best)) continue;
    best = time;
    m_result.time = time > 0.0f ? time : 0.0f;
    m_result.depth = depth;
    m_result.point = point;
    m_result.normal = normal * -1.0f;
  }
  mlVector3D aBottom = aEnds1[1];
  mlVector3D bBottom = bEnds1[1];
  // Each capsule is moved out by half the depth; shifting the bottom moves the whole axis, because
  // the direction is added to it.
  if (m_result.time < 1.0f) {
    aBottom += m_result.normal * (m_result.depth * 0.5f);
    bBottom -= m_result.normal * (m_result.depth * 0.5f);
  }
  const mlVector3D aDirection = A1.GetAxis() * (2.0f * A1.GetHalfLength());
  const mlVector3D bDirection = B1.GetAxis() * (2.0f * B1.GetHalfLength());
  const mlVector3D p1 = plCollUtil_GetClosestPointOnLineToLine(aBottom, aDirection, bBottom, bDirection);
  const mlVector3D p2 = plCollUtil_GetClosestPointOnLineToLine(bBottom, bDirection, aBottom, aDirection);
  const mlVector3D d = p1 - p2;
  const float D = std::sqrt(d * d);
  const float reach = rA + rB;
  if (D < reach) {
    const float sideDepth = reach - D;
    mlVector3D sideNormal;
    if (D < kCrossingDistance) {
      // Crossing axes give no side direction: push apart along the line between the start centres.
      CalculateNormaliseDir();
      sideNormal = m_normaliseDirection;
    } else {
      sideNormal = d * (1.0f / D);
    }
    const mlVector3D sidePoint = p1 + (p2 - p1) * (rA / reach);
    if (m_result.time < 1.0f) {
      // Both pushes become one: 0.3 along z with 0.4 along x gives length 0.5 and normal (0.8, 0,
      // 0.6). Pushes that cancel leave no direction and count as no contact.
      const mlVector3D w = m_result.normal * m_result.depth + sideNormal * sideDepth;
      const float length = std::sqrt(w * w);
      if (length < kCrossingDistance) return false;
      m_result.normal = w * (1.0f / length);
      m_result.depth = length;
    } else {
      m_result.normal = sideNormal;
      m_result.depth = sideDepth;
    }
    // The axes were compared at the end positions only, so there is no time of first touch to
    // report.
    m_result.time = 0.0f;
    m_result.point = sidePoint;
  }
  return m_result.time < 1.0f;
}

// Sweeps a sphere, the first model, against the second at its end position; when that gives no
// usable touch, it checks whether the two rest in each other. Of the second model's motion only
// the change of place is counted, not a turn.
template <class Shape>
bool plCollisionTestCase::SweptSphereInto(float sweptMargin, bool countSecondMotion, float probeMargin) {
  if (SphereEarlyOut()) return false;
  const auto& B1 = static_cast<const Shape&>(*m_modelB1);
  const mlVector3D& a0 = m_modelA0->GetCenter();
  const mlVector3D& a1 = m_modelA1->GetCenter();
  const mlVector3D& b0 = m_modelB0->GetCenter();
  const mlVector3D& b1 = m_modelB1->GetCenter();
  const float r = m_modelA1->GetRadius();
  float t = plCollisionResult::kNoContact;
  mlVector3D n;
  // Moving the start by the second model's travel turns both motions into one against a standing
  // shape. A touch at time 0 is left to the probe below.
  if (B1.TestSweptSphere(t, n, a0 + (b1 - b0), a1, r) && t > 0.0f) {
    const mlVector3D cA = mlInterpolate(t, a0, a1);
    const mlVector3D cB = mlInterpolate(t, b0, b1);
    const mlVector3D secondMotion = countSecondMotion ? b1 - cB : mlVector3DZero;
    // The approach after the touch, measured along n: a sphere going 3 further in while a counted
    // shape comes 1 out gives the margin plus 4.
    const float depth = sweptMargin + n * (secondMotion - (a1 - cA));
    if (depth > 0.0f) {
      m_result.time = t;
      m_result.depth = depth;
      m_result.point = cA - n * r;
      m_result.normal = n;
      return true;
    }
  }
  // Resting in each other: probe back along the normalise direction from outside both bounding spheres.
  CalculateNormaliseDir();
  if (!B1.IsSphereInModel(a1, r)) return false;
  const float length = m_modelA1->GetRadius() + m_modelB1->GetRadius();
  t = plCollisionResult::kNoContact;
  if (!B1.TestSweptSphere(t, n, a1 + m_normaliseDirection * length, a1, r)) return false;
  // The probe covers length on its way to a1, so the part after the touch is the push needed:
  // length 4 and t = 0.75 give 1 plus the margin.
  m_result.depth = probeMargin + (1.0f - t) * length;
  m_result.point = a1 + m_normaliseDirection * (m_result.depth - r);
  m_result.normal = m_normaliseDirection;
  m_result.time = 0.0f;
  return true;
}

bool plCollisionTestCase::SphereCapsuleTests() {
  return SweptSphereInto<plCollisionModelCapsule>(kDepthMargin, true, kDepthMargin);
}

bool plCollisionTestCase::SphereCylinderTests() {
  // The cylinder's motion after first touch is not counted, and the probe adds no margin.
  return SweptSphereInto<plCollisionModelCylinderGeneric>(kCylinderDepthMargin, false, 0.0f);
}

bool plCollisionTestCase::MeshXXXTests() {
  if (SphereEarlyOut()) return false;
  return static_cast<const plCollisionModelMeshGeneric*>(m_modelA1)->TestModel(m_result, *m_modelB0, *m_modelB1);
}

// Puts the mesh first, where TestModel is called on it, and turns the normal to match. A type 1
// mesh passed to Test before a sphere is swapped twice and its normal turned twice, which cancels
// out. The members stay swapped on return.
bool plCollisionTestCase::XXXMeshTests() {
  std::swap(m_modelA0, m_modelB0);
  std::swap(m_modelA1, m_modelB1);
  if (SphereEarlyOut()) return false;
  const auto* mesh = static_cast<const plCollisionModelMeshGeneric*>(m_modelA1);
  if (!mesh->TestModel(m_result, *m_modelB0, *m_modelB1)) return false;
  m_result.normal *= -1.0f;
  return true;
}

// Fills the spare cell; m_result stays as Test reset it.
bool plCollisionTestCase::DummyFunction() {
  return false;
}
