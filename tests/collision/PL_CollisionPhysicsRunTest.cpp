// Whole ticks of the manager with bodies falling and flying into boxes at 30 ticks a second.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "tests/support/TS_CollisionWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace plCollisionPhysicsRunTest {

constexpr int kTicksPerSecond = 30;
const mlVector3D kGravityPerTick(0, 0, -29.4f / kTicksPerSecond);

std::unique_ptr<plCollisionModel> BoxModel(const mlVector3D& half) {
  return std::make_unique<plCollisionModelBox>(half * -1.0f, half);
}

// What static scenery uses: it neither moves out of the way nor reacts, and stands in as a heavy mass.
plCollisionMaterial* Scenery(ts::CollisionWorld& world) {
  plCollisionMaterial* m = world.Material("Scenery", 2);
  m->SetNormaliseTypeMask(0);
  m->SetReactTypeMask(0);
  m->SetSuggestedMass(1e6f);
  return m;
}

// One tick as a body's owner runs it: gravity into the velocity, the body's own step, then the manager's.
void Tick(plPhysicsDynamicBody& body, bool gravity) {
  if (gravity) body.SetVelocity(body.GetVelocity() + plCollisionManager::GetGravityAccelerationPerFrame());
  body.Tick(1.0f);
  plCollisionManager::Tick(1.0f);
}

TEST(PhysicsRun, ADroppedBoxComesToRestOnTheFloor) {
  ts::CollisionWorld world;
  plCollisionManager::SetGravityAccelerationPerFrame(kGravityPerTick);
  plCollisionMaterial* material = world.Material("Crate", 1);
  const float floorTop = 0.0f;
  plCollisionEntity* floor =
      world.Entity(BoxModel(mlVector3D(20, 20, 0.5f)), mlVector3D(0, 0, floorTop - 0.5f), Scenery(world));
  floor->SetImmovable(true);
  const float mass = 1.0f;
  const float moment = mass / 6.0f;
  world.Body(BoxModel(mlVector3D(0.5f, 0.5f, 0.5f)), mlVector3D(0, 0, floorTop + 2.0f), mass,
             mlVector3D(moment, moment, moment), mlVector3DZero, material);
  plPhysicsDynamicBody& box = *world.bodies[0];
  for (int tick = 0; tick < 10 * kTicksPerSecond; ++tick) {
    Tick(box, true);
    const float height = box.GetPosition().z;
    ASSERT_GE(height, floorTop + 0.48f) << "tick " << tick;
    if (tick >= 3 * kTicksPerSecond) {
      ASSERT_NEAR(height, floorTop + 0.5f, 0.05f) << "tick " << tick;
    }
  }
}

TEST(PhysicsRun, AFastSphereNeverEndsATickBeyondAThinWallAndBouncesBack) {
  ts::CollisionWorld world;
  plCollisionMaterial* material = world.Material("Ball", 1);
  material->SetRebound(1.0f);
  const float wallX = 5.0f;
  plCollisionEntity* wall = world.Entity(BoxModel(mlVector3D(0.05f, 5, 5)), mlVector3D(wallX, 0, 0), Scenery(world));
  wall->SetImmovable(true);
  world.BodySphere(mlVector3D(0, 0, 0), 0.25f, 1.0f, mlVector3D(3, 0, 0), material);
  plPhysicsDynamicBody& ball = *world.bodies[0];
  for (int tick = 0; tick < 3 * kTicksPerSecond; ++tick) {
    Tick(ball, false);
    ASSERT_LT(ball.GetPosition().x, wallX) << "tick " << tick;
  }
  EXPECT_LT(ball.GetVelocity().x, 0.0f);
  EXPECT_LT(ball.GetPosition().x, 0.0f);
}

}  // namespace plCollisionPhysicsRunTest
