// The bodies' data as scene and game files carry it: each class after its base, version 3 each.
#include "collision/PL_Physics.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "files/PK_Serialiser.h"
#include "tests/support/TS_CollisionData.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

ts::BodyData Sample() {
  ts::BodyData b;
  b.mass = 2.5f;
  b.position[0] = 1.0f;
  b.position[1] = -2.0f;
  b.position[2] = 3.0f;
  // A quarter turn about z, stored x, y, z, w.
  b.orientation[2] = 0.70710678f;
  // With z and w both sqrt(0.5) the quaternion has unit length, as a rotation needs. A turn other
  // than the identity also shows up values that were left in body axes.
  b.orientation[3] = 0.70710678f;
  b.velocity[0] = 4.0f;
  b.maxSpeed = 50.0f;
  b.force[1] = 0.5f;
  b.centreOfMassOffset[0] = 1.0f;
  b.angularVelocity[2] = 0.25f;
  b.inertia[0] = 2.0f;
  b.inertia[1] = 4.0f;
  b.inertia[2] = 8.0f;
  b.maxAngularSpeed = 30.0f;
  b.angularDamping = 0.1f;
  b.torque[2] = -1.0f;
  b.angularMomentum[0] = 2.0f;
  b.angularMomentum[2] = 8.0f;
  return b;
}

// Builds the class that matches `kind`, one of the three handled here, and lets it read a body
// block made from `data` in the chosen form.
std::unique_ptr<plPhysicsKinematicParticle> Read(bool binary, ts::BodyKind kind, const ts::BodyData& data) {
  std::unique_ptr<plPhysicsKinematicParticle> body;
  if (kind == ts::kParticle) body = std::make_unique<plPhysicsKinematicParticle>();
  if (kind == ts::kDynamicBody) body = std::make_unique<plPhysicsDynamicBody>();
  if (kind == ts::kFullBody) body = std::make_unique<plPhysics>();
  ts::SerialiserReader s(ts::BodyFile(binary, kind, data), binary);
  s->BeginBlock("Body", nullptr);
  body->Serialise(*s);
  // Checked before EndBlock so that a class which leaves part of its data unread is noticed here.
  EXPECT_TRUE(s->BlockEnded());
  s->EndBlock("Body");
  EXPECT_TRUE(s->Good());
  return body;
}

// The parameter selects the binary form when true and the other form when false.
class PhysicsData : public ::testing::TestWithParam<bool> {};

TEST_P(PhysicsData, EachClassReadsItsBasesDataFirst) {
  const ts::BodyData data = Sample();
  for (ts::BodyKind kind : {ts::kParticle, ts::kDynamicBody, ts::kFullBody}) {
    SCOPED_TRACE(kind);
    auto body = Read(GetParam(), kind, data);
    EXPECT_EQ(body->GetMass(), 2.5f);
    EXPECT_EQ(body->GetMaxSpeed(), 50.0f);
    EXPECT_TRUE(ts::VectorNear(body->GetPosition(), mlVector3D(1.0f, -2.0f, 3.0f), 0.0f));
    EXPECT_TRUE(ts::VectorNear(body->GetVelocity(), mlVector3D(4.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_TRUE(ts::VectorNear(body->GetForce(), mlVector3D(0.0f, 0.5f, 0.0f), 0.0f));
    // Compared exactly, so either form must give back the very same float.
    EXPECT_EQ(body->GetOrientation().w, 0.70710678f);
    EXPECT_EQ(body->GetOrientation().z, 0.70710678f);
    // The matrix follows the orientation read: x turns onto y.
    EXPECT_TRUE(ts::VectorNear(body->GetMatrix().row0, mlVectorY, 1e-6f));
    if (kind == ts::kParticle) continue;
    // The cast holds because particles have already been skipped, and Read made a dynamic body or
    // a class derived from it.
    const auto& dynamic = static_cast<const plPhysicsDynamicBody&>(*body);
    // The offset (1, 0, 0) is in body axes. The quarter turn makes it (0, 1, 0), and adding the
    // position (1, -2, 3) gives (1, -1, 3).
    EXPECT_TRUE(ts::VectorNear(dynamic.GetCenterOfMass(), mlVector3D(1.0f, -1.0f, 3.0f), 1e-6f));
    EXPECT_TRUE(ts::VectorNear(dynamic.GetInertia(), mlVector3D(2.0f, 4.0f, 8.0f), 0.0f));
    EXPECT_EQ(dynamic.GetMaxAngularSpeed(), 30.0f);
    EXPECT_EQ(dynamic.GetAngularDamping(), 0.1f);
    EXPECT_TRUE(ts::VectorNear(dynamic.GetTorque(), mlVector3D(0.0f, 0.0f, -1.0f), 0.0f));
    // Only this class keeps the stored spin of 0.25; the full body's spin is worked out from its
    // momentum, so it is checked separately.
    if (kind == ts::kDynamicBody) {
      EXPECT_TRUE(ts::VectorNear(dynamic.GetAngularVelocity(), mlVector3D(0.0f, 0.0f, 0.25f), 0.0f));
      continue;
    }
    // The spin comes from the momentum through the turned tensor: x moment 2 now lies along y.
    const auto& full = static_cast<const plPhysics&>(*body);
    EXPECT_TRUE(ts::VectorNear(full.GetAngularMomentum(), mlVector3D(2.0f, 0.0f, 8.0f), 0.0f));
    // After the turn the moments along x, y and z are 4, 2 and 8, so momentum (2, 0, 8) gives 2 /
    // 4, 0 and 8 / 8. An unturned tensor would give 1 for x.
    EXPECT_TRUE(ts::VectorNear(full.GetAngularVelocity(), mlVector3D(0.5f, 0.0f, 1.0f), 1e-5f));
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, PhysicsData, ::testing::Bool());

TEST(PhysicsDataDeathTest, UnusableDataIsFatal) {
  struct Case {
    ts::BodyKind kind;
    ts::BodyData data;
    const char* line;
  };
  // Every case starts from good data and is spoilt in one respect below, so the expected message
  // can be traced to that change. The order here must match the indices there.
  Case cases[] = {
      {ts::kDynamicBody, Sample(), "gxSerialiseVersion: .* version 2 where exactly 3 is read"},
      {ts::kParticle, Sample(), "plPhysicsKinematicParticle: .* offset [0-9]+: mass not above 0"},
      {ts::kParticle, Sample(), "plPhysicsKinematicParticle: .*orientation not a rotation"},
      {ts::kDynamicBody, Sample(), "plPhysicsDynamicBody: .*x moment not above 0"},
      {ts::kFullBody, Sample(), "plPhysics: .*y or z moment not above 0"},
  };
  cases[0].data.versions[1] = 2;
  cases[1].data.mass = 0.0f;
  // Sample sets only z and w of the orientation, so both are cleared: a quaternion of length 0
  // describes no rotation.
  cases[2].data.orientation[3] = 0.0f;
  cases[2].data.orientation[2] = 0.0f;
  cases[3].data.inertia[0] = -1.0f;
  // The x moment stays at 2, so it is the full body's own check on y and z that has to stop the
  // read.
  cases[4].data.inertia[2] = 0.0f;
  for (const Case& c : cases) {
    // EXPECT_EXIT runs the read in a child process, which lets it end with code 1 without ending
    // the tests, and matches the pattern against what it wrote to stderr.
    EXPECT_EXIT(Read(true, c.kind, c.data), ::testing::ExitedWithCode(1), c.line);
  }
}

}  // namespace
