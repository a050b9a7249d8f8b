// The Verlet integrator on small bodies of its own: the step's integration and its 0.99 retention, the four
// constraints and what a pinned particle takes from each, contacts with flat ground (friction that never
// reverses, the push out, the first pass's report), and the rest test.
#include "game/weapons/ragdoll/GM_VerletIntegrator.h"

#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/ragdoll/GM_VerletCollisionResult.h"
#include "game/weapons/ragdoll/GM_VerletIntegrator_CollisionHandler.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace verletIntegratorTest {

// The square of the step is 1/900, so a push of 900 on a unit mass moves it by exactly 1 in one
// step.
constexpr float kDt = 1.0f / 30.0f;
constexpr float kPi = 3.14159265f;

// A body of the given particles, sized for a few constraints of each kind, active, with its gravity.
std::unique_ptr<gmVerletIntegrator> Body(const std::vector<mlVector3D>& at, float gravity = 19.6f) {
  auto body = std::make_unique<gmVerletIntegrator>();
  // Four slots of each constraint kind are made, though a test fills one or two at most. An
  // unfilled slot has particle indices of -1 and takes no part. The last argument is the number of
  // iterations.
  body->Initialise(static_cast<int>(at.size()), 4, 4, 4, 4, 5);
  // The old place equals the present one, so each particle starts without velocity. A test that
  // wants motion moves the old place back.
  for (std::size_t i = 0; i < at.size(); ++i)
    body->m_particles[i].m_position = body->m_particles[i].m_oldPosition = at[i];
  body->m_gravity = gravity;
  body->m_active = true;
  return body;
}

void ExpectAt(const mlVector3D& p, const mlVector3D& q, float tolerance = 1e-5f) {
  EXPECT_NEAR(p.x, q.x, tolerance);
  EXPECT_NEAR(p.y, q.y, tolerance);
  EXPECT_NEAR(p.z, q.z, tolerance);
}

// Along X the step keeps 0.99 of the last move, along Y the push gives 900 / 900 = 1, and along Z
// gravity takes 19.6 / 900, about 0.022. One axis for each term keeps them apart.
TEST(VerletIntegrator, AStepKeeps99HundredthsOfTheVelocityAndAddsThePush) {
  auto body = Body({mlVector3D(0.0f, 0.0f, 10.0f)});
  body->m_particles[0].m_oldPosition = mlVector3D(-1.0f, 0.0f, 10.0f);  // 1 a step along x
  body->m_particles[0].m_force = mlVector3D(0.0f, 900.0f, 0.0f);
  body->Update(kDt);
  // 0.99 of the last move, the push and gravity over dt².
  ExpectAt(body->m_particles[0].m_position, mlVector3D(0.99f, 900.0f * kDt * kDt, 10.0f - 19.6f * kDt * kDt));
  // A push is used up by the step that integrates it. Left in place, it would act again in the
  // next one.
  ExpectAt(body->m_particles[0].m_force, mlVector3DZero);
  EXPECT_FLOAT_EQ(body->m_time, kDt);
  // A runaway move is scaled back before it is integrated.
  body->m_particles[0].m_oldPosition = body->m_particles[0].m_position - mlVector3D(2.0e7f, 0.0f, 0.0f);
  body->m_gravity = 0.0f;
  const mlVector3D before = body->m_particles[0].m_position;
  body->Update(kDt);
  // The squared move of 4e14 is over the limit of 1e14, and the move is scaled by their ratio,
  // 1/4, not by its root. It becomes 5e6, and 4.95e6 after the usual retention. Floats are coarse
  // at this size, hence the tolerance of 50.
  EXPECT_NEAR((body->m_particles[0].m_position - before).x, 0.99f * 2.0e7f * (1.0e14f / 4.0e14f), 50.0f);
}

TEST(VerletIntegrator, InactiveItOnlyTakesTheStepAndAtRestItCountsTimeAndKeepsThePushes) {
  auto body = Body({mlVector3D(0.0f, 0.0f, 1.0f)});
  body->m_active = false;
  body->Update(0.5f);
  // The step is stored even while the body is inactive, but the clock does not run and no particle
  // moves.
  EXPECT_FLOAT_EQ(body->m_timeStep, 0.5f);
  EXPECT_FLOAT_EQ(body->m_time, 0.0f);
  ExpectAt(body->m_particles[0].m_position, mlVector3D(0.0f, 0.0f, 1.0f));
  body->m_active = true;
  body->m_atRest = true;
  body->m_particles[0].m_force = mlVector3D(5.0f, 0.0f, 0.0f);
  for (int i = 0; i < 3; ++i) body->Update(kDt);
  // At rest the clock still runs, unlike in the inactive case, while places and pushes are left as
  // they are.
  EXPECT_FLOAT_EQ(body->m_time, 3.0f * kDt);
  ExpectAt(body->m_particles[0].m_position, mlVector3D(0.0f, 0.0f, 1.0f));
  ExpectAt(body->m_particles[0].m_force, mlVector3D(5.0f, 0.0f, 0.0f));
  EXPECT_TRUE(body->m_atRest) << "nothing inside the integrator wakes it";
}

TEST(VerletIntegrator, APinnedParticleTakesNoGravityPushStickInequalityOrAngleButKeepsItsInertia) {
  auto body = Body({mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(0.0f, 2.0f, 0.0f)}, 0.0f);
  gmStickConstraint& stick = body->m_stickConstraints[0];
  stick.m_particleA = 0;
  stick.m_particleB = 1;
  gmInequalityConstraint& range = body->m_inequalityConstraints[0];
  range.m_particleA = 0;
  range.m_particleB = 2;
  // Particles 0 and 2 start 2 apart, so a least distance of 3 makes this constraint act at once.
  range.m_minLength = 3.0f;
  // A greatest length of this size counts as no upper limit, so the constraint can push apart but
  // not pull together.
  range.m_maxLength = 3.4028234e37f;
  gmAngleConstraint& angle = body->m_angleConstraints[0];
  angle.m_vertex = 1;
  angle.m_particleB = 0;
  angle.m_particleC = 2;
  angle.m_minAngle = 1.2f;  // the corner at 1 is 45 degrees
  // The stick takes its rest length of 2 from the present places, so this must come before
  // particle 1 is moved out to 3.
  body->InitialiseConstraints();
  // An inverse mass of 0 is what pins a particle. Corrections are shared by inverse mass, so its
  // partner takes the whole of them.
  body->m_particles[0].m_inverseMass = 0.0f;
  body->m_particles[0].m_force = mlVector3D(0.0f, 0.0f, 1000.0f);
  body->m_gravity = 19.6f;
  // Stretch the stick: particle 1 alone comes back to 2 from the pinned particle 0.
  body->m_particles[1].m_position = body->m_particles[1].m_oldPosition = mlVector3D(3.0f, 0.0f, 0.0f);
  body->m_particles[1].m_inverseMass = 1.0f;
  body->m_particles[1].m_mass = 1.0f;
  body->Update(kDt);
  ExpectAt(body->m_particles[0].m_position, mlVector3DZero);
  // Particle 2 began at distance 2. Had the pinned particle taken its half, the check at the
  // origin above would have failed.
  EXPECT_GT((body->m_particles[2].m_position - body->m_particles[0].m_position).Magnitude(), 2.5f)
      << "2 moved out alone";
  // Its own velocity it keeps.
  body->m_particles[0].m_oldPosition = mlVector3D(-0.1f, 0.0f, 0.0f);
  body->Update(kDt);
  // The pin does not cancel the particle's own motion: a last move of 0.1 goes on as 0.099.
  // Holding a particle still therefore also needs its old place to match.
  EXPECT_NEAR(body->m_particles[0].m_position.x, 0.099f, 1e-5f);
}

TEST(VerletIntegrator, PlanesMoveEvenAPinnedParticleOntoTheirPositiveSide) {
  auto body = Body({mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f),
                    mlVector3D(0.3f, 0.3f, -0.5f)},
                   0.0f);
  // Particles 0, 1 and 2 span the XY plane with its positive side along +Z, and particle 3 must
  // stay at least 0.25 above it.
  gmPlaneConstraint& plane = body->m_planeConstraints[0];
  plane.m_origin = 0;
  plane.m_axisOrPointB = 1;
  plane.m_pointC = 2;
  plane.m_particle = 3;
  plane.m_offset = 0.25f;
  body->InitialiseConstraints();
  // Unlike sticks, inequalities and angles, the plane does not look at inverse mass, so the pinned
  // particle is still moved.
  body->m_particles[3].m_inverseMass = 0.0f;
  body->DoPlaneConstraints();
  // The particle moves along the normal alone, from -0.5 to 0.25, and keeps its X and Y.
  ExpectAt(body->m_particles[3].m_position, mlVector3D(0.3f, 0.3f, 0.25f));
  body->DoPlaneConstraints();
  ExpectAt(body->m_particles[3].m_position, mlVector3D(0.3f, 0.3f, 0.25f));  // on the plane it stays
  // With the flag cleared the same offset is measured on the other side, so 0.25 is now out of
  // bounds and the particle is carried to -0.25.
  plane.m_keepPositiveSide = false;
  body->DoPlaneConstraints();
  ExpectAt(body->m_particles[3].m_position, mlVector3D(0.3f, 0.3f, -0.25f));  // the flipped side
}

TEST(VerletIntegrator, SticksAndInequalitiesShareTheCorrectionByInverseMass) {
  struct Case {
    const char* name;
    // These are inverse masses, so the lighter end moves further. With 1 and 0.5 and a stick 3 too
    // long, A moves 2 and B moves 1. Two zeros leave nothing to share, and the stick stays
    // stretched.
    float wa, wb;
    float start;  // particle B's x, A at 0
    float least, greatest;
    bool stick;  // rest length 2
    float ax, bx;
  };
  const float none = 3.4028234e37f;
  const Case cases[] = {
      {"stick, equal masses", 1, 1, 4, 0, 0, true, 1, 3},
      {"stick, B twice as heavy", 1, 0.5f, 5, 0, 0, true, 2, 4},
      {"stick, both pinned", 0, 0, 5, 0, 0, true, 0, 5},
      {"inequality, too short", 1, 1, 1, 2, 3, false, -0.5f, 1.5f},
      {"inequality, too long", 1, 1, 5, 2, 3, false, 1, 4},
      {"inequality, in range", 1, 1, 2.5f, 2, 3, false, 0, 2.5f},
      {"inequality, no upper limit", 1, 1, 1.0e6f, 2, none, false, 0, 1.0e6f},
      {"inequality, no lower limit", 1, 1, 0.01f, 0, 3, false, 0, 0.01f},
      {"inequality, ends together", 1, 1, 0, 2, 3, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stick body is built at 2 so that its rest length is taken there, and B is moved to its
    // start afterwards. An inequality has its limits given and may be built at the start.
    auto body = Body({mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(c.stick ? 2.0f : c.start, 0.0f, 0.0f)}, 0.0f);
    if (c.stick) {
      body->m_stickConstraints[0].m_particleA = 0;
      body->m_stickConstraints[0].m_particleB = 1;
    } else {
      body->m_inequalityConstraints[0] = {0, 1, c.least, c.greatest, 0.0f, 0.0f};
    }
    body->InitialiseConstraints();
    body->m_particles[1].m_position.x = c.start;
    body->m_particles[0].m_inverseMass = c.wa;
    body->m_particles[1].m_inverseMass = c.wb;
    // Both kinds are run for each case, and the one whose slot was not filled changes nothing.
    // Calling them directly leaves out integration and repeated passes.
    body->DoStickConstraints();
    body->DoInequalityConstraints();
    EXPECT_NEAR(body->m_particles[0].m_position.x, c.ax, 1e-4f);
    EXPECT_NEAR(body->m_particles[1].m_position.x, c.bx, 1e-2f);
  }
}

// The arms differ in length, 1 and 2, and the vertex sits at the origin, so any drift of the
// vertex shows directly in its place.
TEST(VerletIntegrator, AnglesActOnlyOutsideTheirRangeAndNeverMoveTheVertex) {
  struct Case {
    const char* name;
    float corner;  // the angle between the arms
    float least, greatest;
    bool moves;
  };
  const Case cases[] = {
      {"inside the range", 1.0f, 0.5f, 2.0f, false},
      {"too narrow", 0.5f, 1.5f, kPi, true},
      {"too wide", 2.5f, 0.2f, 1.5f, true},
      {"straight, greatest pi", kPi - 0.001f, 0.2f, kPi, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = Body({mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f),
                      mlVector3D(2.0f * std::cos(c.corner), 2.0f * std::sin(c.corner), 0.0f)},
                     0.0f);
    body->m_angleConstraints[0] = {0, 1, 2, c.least, c.greatest, 0.0f, 0.0f};
    body->InitialiseConstraints();
    const mlVector3D b = body->m_particles[1].m_position;
    const mlVector3D cc = body->m_particles[2].m_position;
    // One pass need not reach the limit, so twenty are run before the angle is measured.
    for (int pass = 0; pass < 20; ++pass) body->DoAngleConstraints();
    ExpectAt(body->m_particles[0].m_position, mlVector3DZero);
    const bool moved =
        (body->m_particles[1].m_position - b).Magnitude() + (body->m_particles[2].m_position - cc).Magnitude() > 1e-4f;
    EXPECT_EQ(moved, c.moves);
    if (!c.moves) continue;
    const mlVector3D u1 = body->m_particles[1].m_position * (1.0f / body->m_particles[1].m_position.Magnitude());
    const mlVector3D u2 = body->m_particles[2].m_position * (1.0f / body->m_particles[2].m_position.Magnitude());
    // The product of the two unit vectors is their cosine. Rounding can carry it just past 1,
    // where acos has no result, so it is clamped.
    const float angle = std::acos(std::clamp(u1 * u2, -1.0f, 1.0f));
    EXPECT_GE(angle, c.least - 0.05f);
    EXPECT_LE(angle, c.greatest + 0.05f);
  }
}

TEST(VerletIntegrator, AnAngleWithAnArmOfNoLengthOrArmsExactlyApartIsSkipped) {
  // The first point lies on the vertex and gives an arm without direction. The second gives
  // opposed arms: their angle of pi is over the limit of 1, but no side is marked out to which
  // they should turn.
  for (const mlVector3D& c : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f)}) {
    auto body = Body({mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), c}, 0.0f);
    body->m_angleConstraints[0] = {0, 1, 2, 0.2f, 1.0f, 0.0f, 0.0f};
    body->InitialiseConstraints();
    body->DoAngleConstraints();
    for (int i = 0; i < 3; ++i) {
      // A division by a zero length would show up here as a place that is not finite.
      EXPECT_TRUE(std::isfinite(body->m_particles[i].m_position.x));
      EXPECT_TRUE(std::isfinite(body->m_particles[i].m_position.y));
    }
    ExpectAt(body->m_particles[1].m_position, mlVector3D(1.0f, 0.0f, 0.0f));
    ExpectAt(body->m_particles[2].m_position, c);
  }
}

TEST(VerletIntegrator, InitialisingAgainStartsFromTheInitialValues) {
  gmVerletIntegrator body;
  body.Initialise(3, 2, 2, 2, 2, 7);
  body.m_particles[1].m_position = mlVector3D(4.0f, 5.0f, 6.0f);
  body.m_particles[1].m_mass = 3.0f;
  body.m_particles[1].m_collisionRadius = 2.0f;
  body.m_stickConstraints[1].m_particleA = 2;
  body.m_angleConstraints[0].m_maxAngle = 1.0f;
  body.m_gravity = 5.0f;
  // The sizes are the same as before, so values left over from the first use would still be in
  // reach if they were not reset.
  body.Initialise(3, 2, 2, 2, 2, 4);
  EXPECT_EQ(body.m_numIterations, 4);
  EXPECT_FLOAT_EQ(body.m_gravity, 5.0f) << "other fields keep their values";
  const gmParticle& p = body.m_particles[1];
  ExpectAt(p.m_position, mlVector3DZero);
  EXPECT_FLOAT_EQ(p.m_mass, 1.0f);
  EXPECT_FLOAT_EQ(p.m_inverseMass, 1.0f);
  EXPECT_FLOAT_EQ(p.m_collisionRadius, 0.4f);
  EXPECT_FLOAT_EQ(p.m_separationRadius, 0.4f);
  // An index of -1 marks an unfilled constraint. An old index left here would tie particles of the
  // next body together.
  EXPECT_EQ(body.m_stickConstraints[1].m_particleA, -1);
  EXPECT_FLOAT_EQ(body.m_angleConstraints[0].m_maxAngle, kPi);
  EXPECT_EQ(body.m_planeConstraints[0].m_origin, -1);
  EXPECT_TRUE(body.m_planeConstraints[0].m_keepPositiveSide);
}

TEST(VerletIntegrator, WithoutContactOrParticlesItNeverRests) {
  // Held by a pinned particle in mid-air: still, but touching nothing.
  auto held = Body({mlVector3D(0.0f, 0.0f, 50.0f), mlVector3D(0.0f, 0.0f, 49.0f)});
  held->m_stickConstraints[0].m_particleA = 0;
  held->m_stickConstraints[0].m_particleB = 1;
  held->InitialiseConstraints();
  // With both ends pinned gravity moves neither, so the body is perfectly still for two seconds.
  // That it does not rest shows that stillness without contact is not enough.
  held->m_particles[0].m_inverseMass = 0.0f;
  held->m_particles[1].m_inverseMass = 0.0f;
  for (int i = 0; i < 60; ++i) held->Update(kDt);
  EXPECT_FALSE(held->m_atRest);
  ExpectAt(held->m_particles[1].m_position, mlVector3D(0.0f, 0.0f, 49.0f));
  gmVerletIntegrator empty;
  // With no particles, a test that asks whether each one is still would hold trivially, so the
  // empty body is checked as well.
  empty.Initialise(0, 0, 0, 0, 0, 5);
  empty.m_active = true;
  empty.Update(kDt);
  EXPECT_FALSE(empty.m_atRest);
}

// Contacts need the level: flat ground at height 0 in the collision scene, the collision manager and the
// ragdoll manager's snapshot store.
class VerletContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ts::LoadStripScene({ts::FlatStrip(-20, -20, 20, 20, 0.0f, "Ground")}, {"Ground"}), nullptr);
  }

  // The contacts are copied into the test's vector, so they can be read after the step that
  // reported them. The vector is borrowed and must be there during each Update.
  class Recorder : public gmVerletIntegrator_CollisionHandler {
   public:
    explicit Recorder(std::vector<gmVerletCollisionResult>* out) : m_out(out) {}
    void SceneCollisionHandler(const gmVerletCollisionResult& contact) override { m_out->push_back(contact); }

   private:
    std::vector<gmVerletCollisionResult>* m_out;
  };

  // The order matters at the end of a test: the ragdoll manager is destroyed first, then the
  // collision world, then the scene.
  ts::CollisionSceneRun scene;
  ts::CollisionWorld world;
  gmRagDollManager ragdolls;
};

TEST_F(VerletContacts, AFallingParticleIsPushedOutReportedOnceAStepAndComesToRest) {
  auto body = Body({mlVector3D(0.0f, 0.0f, 3.0f)});
  // With this radius the centre rests at height 0.5. The checks below allow it to dip to 0.45 on
  // the way.
  body->m_particles[0].m_collisionRadius = 0.5f;
  std::vector<gmVerletCollisionResult> contacts;
  body->m_collisionHandler = new Recorder(&contacts);
  int firstContact = -1;
  for (int step = 0; step < 300 && !body->m_atRest; ++step) {
    body->Update(kDt);
    ASSERT_GE(body->m_particles[0].m_position.z, 0.45f) << "step " << step;
    if (firstContact < 0 && !contacts.empty()) firstContact = step;
    // A step runs several passes over the contacts. If each of them reported, the count would
    // outgrow the number of steps as the particle settles.
    EXPECT_LE(contacts.size(), static_cast<std::size_t>(step + 1)) << "the first pass alone reports";
  }
  ASSERT_GE(firstContact, 0);
  EXPECT_TRUE(body->m_atRest);
  EXPECT_NEAR(body->m_particles[0].m_position.z, 0.5f, 0.02f);
  EXPECT_GT(contacts.front().m_normal.z, 0.99f) << "away from the ground";
  // Falling 2.5 units under 19.6 gives about 9.9 a second before losses, so -5 leaves room. A
  // velocity taken after the push out would have lost most of it.
  EXPECT_LT(contacts.front().m_velocity.z, -5.0f) << "the velocity before the contact is resolved";
  const mlVector3D rest = body->m_particles[0].m_position;
  body->Update(kDt);
  ExpectAt(body->m_particles[0].m_position, rest);
}

TEST_F(VerletContacts, FrictionSlowsASlideWithoutReversingItAndContactsMoveAPinnedParticle) {
  auto body = Body({mlVector3D(0.0f, 0.0f, 0.45f)});
  body->m_particles[0].m_collisionRadius = 0.5f;
  // The particle moves 0.2 a step along X and its sphere lies 0.05 in the ground, so friction and
  // the push out both act in this one step.
  body->m_particles[0].m_oldPosition = mlVector3D(-0.2f, 0.0f, 0.45f);  // sliding along x, a little inside
  body->Update(kDt);
  const gmParticle& p = body->m_particles[0];
  // The gap between the present and the old place is the velocity that the next step will use, so
  // its sign shows whether friction turned the slide around.
  EXPECT_GT(p.m_position.x - p.m_oldPosition.x, 0.0f) << "never reversed";
  // 0.198 is 0.99 * 0.2, the move that would remain without friction.
  EXPECT_LT(p.m_position.x - p.m_oldPosition.x, 0.198f) << "slowed";
  EXPECT_GE(p.m_position.z, 0.49f) << "pushed out";
  EXPECT_GT(body->m_numContacts, 0);
  auto pinned = Body({mlVector3D(0.0f, 0.0f, 0.3f)}, 0.0f);
  pinned->m_particles[0].m_collisionRadius = 0.5f;
  // Contacts, like planes, act on a particle whose inverse mass is 0. It starts 0.2 deep, with no
  // gravity or velocity, so the contact alone lifts it to 0.5.
  pinned->m_particles[0].m_inverseMass = 0.0f;
  pinned->Update(kDt);
  EXPECT_NEAR(pinned->m_particles[0].m_position.z, 0.5f, 0.02f);
}

}  // namespace verletIntegratorTest
