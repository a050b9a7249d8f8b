/*
 * Checks the pairwise model tests: which function the type table selects, and the time, depth,
 * point and normal that come out. A Motion holds a model's start and end state; RunPair passes two
 * of them to a tester, whose GetResult is then read. The expected normal points from the second
 * model towards the first, so swapping the pair must turn it round and change nothing else.
 * Expected values are worked out from the shapes' sizes, and swept contacts between spheres and
 * capsules include a margin of 0.01 in the depth.
 */
#include "collision/PL_CollisionTestCase.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "tests/support/TS_CollisionMotion.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace plCollisionTestCaseTest {

using T = plCollisionTestCase;
using ts::Motion;
using ts::Move;
using ts::RunPair;
using ts::Sphere;

// A mesh stand-in whose TestModel reports a fixed contact, its normal from the other model towards it.
class FakeMesh : public plCollisionModelMeshGeneric {
 public:
  // The type is a parameter so that one class can stand for both mesh types, 1 and 7. The centre
  // and radius give the bounding sphere that a pair has to pass before TestModel matters.
  FakeMesh(const mlVector3D& centre, float radius, int type) : m_type(type) {
    SetCenter(centre);
    SetRadius(radius);
  }
  int GetType() const override { return m_type; }
  // Passes the type on, so that a copy is still looked up in the same table cell. The caller owns
  // the new object.
  plCollisionModel* CreateCopy() const override { return new FakeMesh(m_centre, m_radius, m_type); }
  bool TestLine(float&, mlVector3D&, const mlVector3D&, const mlVector3D&) const override { return false; }
  // Reports a contact whatever the distance, so a pair that returns false must have been rejected
  // earlier. The midpoint is the same from either side, but the normal points towards this mesh,
  // so it has to be negated when the mesh is the second model of the pair.
  bool TestModel(plCollisionResult& result, const plCollisionModel&, const plCollisionModel& end) const override {
    result.time = 0.25f;
    result.depth = 0.5f;
    result.point = (m_centre + end.GetCenter()) * 0.5f;
    result.normal = m_centre - end.GetCenter();
    result.normal.NormaliseSafe();
    return true;
  }

 private:
  int m_type;
};

// Two separate objects at one place: a mesh at rest.
Motion Mesh(const mlVector3D& at, int type) {
  return {std::make_shared<FakeMesh>(at, 1.0f, type), std::make_shared<FakeMesh>(at, 1.0f, type)};
}

// A cell's index is the lower type times kTypeCount plus the higher type. The last entry, 8 *
// kTypeCount + 0, lies just past the cells for types 0 to 7 and must still hold a callable
// function.
TEST(CollisionTestCase, TheTableOrdersTypesAndFillsTheSpareCell) {
  struct Cell {
    int lower, higher;
    T::TestFunction expected;
    const char* name;
  };
  const Cell cells[] = {
      {0, 0, &T::SphereSphereTests, "sphere x sphere"},
      {0, 6, &T::SphereCapsuleTests, "sphere x capsule"},
      {0, 3, &T::SphereCylinderTests, "sphere x cylinder"},
      {0, 1, &T::XXXMeshTests, "sphere x mesh"},
      {1, 7, &T::MeshXXXTests, "mesh x axis-aligned mesh"},
      {6, 7, &T::XXXMeshTests, "capsule x axis-aligned mesh"},
      {2, 6, &T::BoxCylinderTests, "box x capsule"},
      {3, 4, &T::CylinderBoxTests, "cylinder x axis-aligned box"},
      {3, 6, &T::CylinderCylinderTests, "cylinder x capsule"},
      {6, 6, &T::CapsuleCapsuleTests, "capsule x capsule"},
      {8, 0, &T::DummyFunction, "cell 64"},
  };
  for (const Cell& c : cells) {
    EXPECT_TRUE(T::s_testFunctionArray[c.lower * T::kTypeCount + c.higher] == c.expected) << c.name;
  }
  // The cell for capsule before sphere is null, so a pair must be put in ascending type order
  // before the lookup; calling through this cell would be a null call.
  EXPECT_TRUE(T::s_testFunctionArray[6 * T::kTypeCount + 0] == nullptr);
}

// Runs each pair in both orders. In the first case the sphere comes from -x, so the normal is (-1,
// 0, 0) with the sphere first and (1, 0, 0) with the capsule first. The start centres of a case
// must differ, because the last direction check takes a dot product with their difference.
TEST(CollisionTestCase, SwappingTheModelsKeepsTheContactAndTurnsTheNormal) {
  struct Case {
    const char* name;
    Motion a;
    Motion b;
  };
  const Case cases[] = {
      {"sphere into capsule", Sphere(mlVector3D(-5, 0, 0), mlVector3DZero, 0.5f),
       Move<plCollisionModelCapsule>(mlVector3DZero, mlVector3DZero, 4.0f, 0.5f)},
      {"sphere resting in cylinder", Sphere(mlVector3D(0.5f, 0, 0), mlVector3D(0.5f, 0, 0), 0.5f),
       Move<plCollisionModelCylinder>(mlVector3DZero, mlVector3DZero, 4.0f, 1.0f, mlVectorZ)},
      {"sphere into cylinder", Sphere(mlVector3D(-5, 0, 1), mlVector3D(0, 0, 1), 0.5f),
       Move<plCollisionModelCylinder>(mlVector3DZero, mlVector3DZero, 4.0f, 1.0f, mlVectorZ)},
      {"sphere and mesh", Sphere(mlVector3D(2, 0, 0), mlVector3D(1, 0, 0), 0.5f), Mesh(mlVector3D(0, 1, 0), 1)},
      {"capsule and axis-aligned mesh",
       Move<plCollisionModelCapsule>(mlVector3D(1, 0, 0), mlVector3D(1, 0, 0), 2.0f, 0.5f),
       Mesh(mlVector3D(0, 0, 1), 7)},
      {"sphere resting on a box", Sphere(mlVector3D(0, 0, 1.3f), mlVector3D(0, 0, 1.3f), 0.5f),
       Move<plCollisionModelBox>(mlVector3DZero, mlVector3DZero)},
      {"box into a resting cylinder", Move<plCollisionModelBox>(mlVector3D(-5, 0, 0), mlVector3D(-1.5f, 0, 0)),
       Move<plCollisionModelCylinder>(mlVector3DZero, mlVector3DZero, 4.0f, 1.0f, mlVectorZ)},
      {"axis-aligned box resting on a capsule",
       Move<plCollisionModelBoxAA>(mlVector3D(0, 0, 2.8f), mlVector3D(0, 0, 2.8f)),
       Move<plCollisionModelCapsule>(mlVector3DZero, mlVector3DZero, 4.0f, 0.5f)},
  };
  for (const Case& c : cases) {
    // Separate testers, so that the first result is still there to compare after the second run.
    T forward, backward;
    ASSERT_TRUE(RunPair(forward, c.a, c.b)) << c.name;
    ASSERT_TRUE(RunPair(backward, c.b, c.a)) << c.name;
    const plCollisionResult& f = forward.GetResult();
    const plCollisionResult& b = backward.GetResult();
    // Equality is exact here and the tolerances below are zero: both orders have to go through the
    // same arithmetic, with only the sign of the normal changed afterwards. Computing the swapped
    // pair on its own could differ by rounding.
    EXPECT_EQ(f.time, b.time) << c.name;
    EXPECT_EQ(f.depth, b.depth) << c.name;
    EXPECT_TRUE(ts::VectorNear(f.point, b.point, 0.0f)) << c.name;
    EXPECT_TRUE(ts::VectorNear(f.normal, b.normal * -1.0f, 0.0f)) << c.name;
    EXPECT_NEAR(f.normal.Magnitude(), 1.0f, 1e-5f) << c.name;
    // The normal points from b towards a.
    EXPECT_GT(f.normal * (c.a.start->GetCenter() - c.b.start->GetCenter()), 0.0f) << c.name;
    EXPECT_EQ(f.material, nullptr);
  }
}

// For a sweep with relative motion, depth is the sum of the radii minus the distance between the
// end centres, plus 0.01. Sweeping from -6 to 1 against a sphere at 2 touches at x = 0, so the
// time is 6/7 and the depth 2 - 1 + 0.01 = 1.01. Without relative motion an overlap yields just
// the 0.01, as in the second case, where the spheres overlap by 0.5.
TEST(CollisionTestCase, SpherePairs) {
  struct Case {
    const char* name;
    Motion a;
    Motion b;
    bool contact;
    float time;
    float depth;
    mlVector3D normal;
  };
  const mlVector3D o = mlVector3DZero;
  const Case cases[] = {
      {"apart at rest", Sphere(o, o, 1), Sphere(mlVector3D(3, 0, 0), mlVector3D(3, 0, 0), 1), false, 0, 0, o},
      {"overlapping without relative motion", Sphere(o, mlVector3D(0, 0, 1), 1),
       Sphere(mlVector3D(0, 1.5f, 0), mlVector3D(0, 1.5f, 1), 1), true, 0.0f, 0.01f, mlVector3D(0, -1, 0)},
      {"coincident without motion", Sphere(o, o, 1), Sphere(o, o, 1), true, 0.0f, 0.01f, mlVectorZ},
      {"overlapping and moving", Sphere(o, mlVector3D(0.1f, 0, 0), 1),
       Sphere(mlVector3D(1.5f, 0, 0), mlVector3D(1.5f, 0, 0), 1), true, 0.0f, 0.01f + 2.0f - 1.4f,
       mlVector3D(-1, 0, 0)},
      // Coincident end centres give no direction: pushed out along z through both radii.
      {"overlapping, coincident at the end", Sphere(mlVector3D(-0.5f, 0, 0), o, 1), Sphere(o, o, 1), true, 0.0f, 2.01f,
       mlVectorZ},
      {"sweeping into contact", Sphere(mlVector3D(-6, 0, 0), mlVector3D(1, 0, 0), 1),
       Sphere(mlVector3D(2, 0, 0), mlVector3D(2, 0, 0), 1), true, 6.0f / 7.0f, 1.01f, mlVector3D(-1, 0, 0)},
      {"passing by", Sphere(mlVector3D(-6, 3, 0), mlVector3D(6, 3, 0), 1), Sphere(o, o, 1), false, 0, 0, o},
  };
  for (const Case& c : cases) {
    T test;
    ASSERT_EQ(RunPair(test, c.a, c.b), c.contact) << c.name;
    // For a miss, the time, depth and normal in the table are only fillers and are not compared.
    if (!c.contact) continue;
    const plCollisionResult& r = test.GetResult();
    EXPECT_NEAR(r.time, c.time, 1e-5f) << c.name;
    EXPECT_NEAR(r.depth, c.depth, 1e-5f) << c.name;
    EXPECT_TRUE(ts::VectorNear(r.normal, c.normal, 1e-5f)) << c.name;
  }
}

TEST(CollisionTestCase, SphereSweptIntoACapsuleSide) {
  T test;
  ASSERT_TRUE(RunPair(test, Sphere(mlVector3D(-5, 0, 0), mlVector3DZero, 0.5f),
                      Move<plCollisionModelCapsule>(mlVector3DZero, mlVector3DZero, 4.0f, 0.5f)));
  const plCollisionResult& r = test.GetResult();
  // The radii add up to 1, so contact comes with the centre at x = -1, after 4 of 5 units. The end
  // is 1 further on, which gives the depth of 1.01.
  EXPECT_NEAR(r.time, 0.8f, 1e-5f);
  // The sphere ends exactly on the capsule's axis, yet the normal below is still -x: it comes from
  // the side that was hit, not from the end centres.
  EXPECT_NEAR(r.depth, 1.01f, 1e-5f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(-1, 0, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(r.point, mlVector3D(-0.5f, 0, 0), 1e-5f));
}

TEST(CollisionTestCase, SphereRestingDeepInACylinderIsPushedOutThroughItsSide) {
  // The sphere sits 3 units inside the side: a probe of one unit would start inside the cylinder.
  T test;
  ASSERT_TRUE(RunPair(test, Sphere(mlVector3DZero, mlVector3DZero, 0.5f),
                      Move<plCollisionModelCylinder>(mlVector3DZero, mlVector3DZero, 10.0f, 3.0f, mlVectorZ)));
  const plCollisionResult& r = test.GetResult();
  EXPECT_EQ(r.time, 0.0f);
  // The way out through the side is 3 + 0.5 = 3.5, shorter than through an end, which is 5 away
  // and would need 5.5. No 0.01 is added here.
  EXPECT_NEAR(r.depth, 3.5f, 1e-4f);
  // A centre on the axis has no sideways direction of its own, so x is used, exactly.
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVectorX, 0.0f));
  EXPECT_TRUE(ts::VectorNear(r.point, mlVector3D(3, 0, 0), 1e-4f));
}

// All three pairs are at rest and overlap. Side by side, the depth is 0.5 + 0.5 - 0.8 + 0.01 =
// 0.21; where the axes cross, it is the plain sum of the radii, 1.0. With the centres together as
// well, the normal falls back to x.
TEST(CollisionTestCase, CapsulePairs) {
  struct Case {
    const char* name;
    Motion a;
    Motion b;
    float depth;
    mlVector3D normal;
  };
  const mlVector3D o = mlVector3DZero;
  // Capsules of length 4 and radius 0.5, standing along z unless turned onto x.
  const auto standing = [](const mlVector3D& at) { return Move<plCollisionModelCapsule>(at, at, 4.0f, 0.5f); };
  const auto lying = [](const mlVector3D& at) {
    Motion m = Move<plCollisionModelCapsule>(at, at, 4.0f, 0.5f);
    // Start and end are both turned; turning only one would make the capsule rotate during the
    // motion.
    for (auto* model : {m.start.get(), m.end.get()}) {
      mlMatrix3x4 turn(mlQuaternion(mlVectorY, ts::kPi * 0.5f));
      // The quaternion supplies only the rotation, so the position has to be set again or the
      // capsule would not end up at the requested place.
      turn.SetTranslation(at);
      plCollisionModelCapsule source(4.0f, 0.5f);
      model->TransformFrom(turn, 1.0f, source);
    }
    return m;
  };
  const Case cases[] = {
      {"side by side", standing(o), standing(mlVector3D(0.8f, 0, 0)), 0.21f, mlVector3D(-1, 0, 0)},
      // Crossing axes give no side direction: the push runs along the line between the start centres.
      {"crossing, centres apart", standing(o), lying(mlVector3D(0, 0, 0.5f)), 1.0f, mlVector3D(0, 0, -1)},
      {"crossing at one centre", standing(o), lying(o), 1.0f, mlVectorX},
  };
  for (const Case& c : cases) {
    T test;
    ASSERT_TRUE(RunPair(test, c.a, c.b)) << c.name;
    const plCollisionResult& r = test.GetResult();
    EXPECT_EQ(r.time, 0.0f) << c.name;
    EXPECT_NEAR(r.depth, c.depth, 1e-4f) << c.name;
    EXPECT_TRUE(ts::VectorNear(r.normal, c.normal, 1e-4f)) << c.name;
  }
}

// The sphere passes 3 units from the mesh, and the radii add up to 1.5; the two meshes are 10
// apart with radii adding up to 2. Since FakeMesh reports a contact whenever it is asked, false
// shows that it was not asked.
TEST(CollisionTestCase, BoundingSpheresThatNeverMeetAreRejected) {
  T test;
  EXPECT_FALSE(RunPair(test, Sphere(mlVector3D(-6, 3, 0), mlVector3D(6, 3, 0), 0.5f), Mesh(mlVector3DZero, 1)));
  EXPECT_FALSE(RunPair(test, Mesh(mlVector3D(10, 0, 0), 1), Mesh(mlVector3DZero, 7)));
}

TEST(CollisionTestCase, BoxesOfBothClassesMeetInTheBoxTestWithTheOrientedBoxFirst) {
  // The oriented box lies beyond the aligned one's +x face: the separating face kept is the oriented
  // box's -x face when it is the first box, whichever order the pair comes in.
  const plCollisionModelBox oriented(mlVector3D(1.5f, -1, -1), mlVector3D(3.5f, 1, 1));
  const plCollisionModelBoxAA aligned;
  for (const bool orientedFirst : {true, false}) {
    T test;
    // Reset for each order, so that a value left by the first run cannot satisfy the check in the
    // second.
    int lastOutcode = 0;
    const bool contact = orientedFirst ? test.Test(&oriented, &oriented, &aligned, &aligned, lastOutcode)
                                       : test.Test(&aligned, &aligned, &oriented, &oriented, lastOutcode);
    EXPECT_FALSE(contact);
    // The outcode is filled in even though there is no contact. It would name a face of the
    // aligned box if the pair were tested in the order given, so the same value from both orders
    // shows that the oriented box is moved to the front.
    EXPECT_EQ(lastOutcode, 2) << "bit of the first box's -x face; orientedFirst " << orientedFirst;
  }
}

}  // namespace plCollisionTestCaseTest
