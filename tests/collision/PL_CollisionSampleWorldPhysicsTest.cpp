// Bodies falling and flying through the static collision world of the sample disc, read from its scene file
// into the strip scene, at 30 ticks a second with the manager's gravity added by the bodies' owner.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_HeightMapResult.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kTicksPerSecond = 30;
constexpr float kGravity = 29.4f;
// The sample world's ground: 8 x 8 cells of 2 around the origin at height 0, less a body's size.
constexpr float kGroundHalf = 7.6f;
constexpr float kFallenBelow = -10.0f;
constexpr float kTimeStep = 1.0f / kTicksPerSecond;
// Velocities are in units a second; each tick adds one tick's worth of gravity to them.
const mlVector3D kGravityPerTick(0, 0, -kGravity / kTicksPerSecond);

class SampleWorldPhysics : public ::testing::Test {
 protected:
  SampleWorldPhysics() { plCollisionManager::SetGravityAccelerationPerFrame(kGravityPerTick); }

  // One tick as the bodies' owner runs it: gravity into each velocity, each body's step, then the manager.
  void Tick() {
    for (auto& body : world.bodies) {
      body->SetVelocity(body->GetVelocity() + plCollisionManager::GetGravityAccelerationPerFrame());
      body->Tick(kTimeStep);
    }
    plCollisionManager::Tick(kTimeStep);
  }

  plPhysicsDynamicBody* Box(const mlVector3D& at, float half, float mass, plCollisionMaterial* material) {
    const float moment = mass * half * half * (2.0f / 3.0f);
    world.Body(std::make_unique<plCollisionModelBox>(mlVector3D(-half, -half, -half), mlVector3D(half, half, half)), at,
               mass, mlVector3D(moment, moment, moment), mlVector3DZero, material);
    return world.bodies.back().get();
  }

  plPhysicsDynamicBody* Sphere(const mlVector3D& at, float radius, float mass, const mlVector3D& velocity,
                               plCollisionMaterial* material) {
    world.BodySphere(at, radius, mass, velocity, material);
    return world.bodies.back().get();
  }

  static float GroundBelow(const mlVector3D& p) {
    plHeightMapResult height;
    EXPECT_TRUE(plCollisionScene::GetHeightMapData(height, p, nullptr));
    return p.z - height.height;
  }

  ts::CollisionSceneRun scene;
  ts::CollisionWorld world{100, 2000, 400};
};

TEST_F(SampleWorldPhysics, ADroppedBoxComesToRestOnTheGround) {
  ASSERT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
  const mlVector3D start(-5, -5, 0);
  const float ground = GroundBelow(start + mlVector3D(0, 0, 5));
  plPhysicsDynamicBody* box = Box(start + mlVector3D(0, 0, ground + 3.0f), 0.5f, 1.0f, world.Material("Crate", 1));
  for (int tick = 0; tick < 20 * kTicksPerSecond; ++tick) {
    Tick();
    const mlVector3D p = box->GetPosition();
    ASSERT_GE(p.z, ground + 0.48f) << "tick " << tick;
    if (tick < 3 * kTicksPerSecond) continue;
    ASSERT_NEAR(p.z, ground + 0.5f, 0.05f) << "tick " << tick;
    ASSERT_LT(std::hypot(p.x - start.x, p.y - start.y), 0.05f) << "tick " << tick;
  }
}

TEST_F(SampleWorldPhysics, AFastSphereNeverPassesAThinStripWall) {
  // The generator's world: ground, and a wall 0.1 thick across x = 5 (its two faces facing out).
  tl::CollisionWorld walls;
  walls.materials = {"Ground", "Wall"};
  walls.strips = {ts::FlatStrip(-10, -10, 20, 10, 0, "Ground"),
                  ts::Quad({5, -5, 0}, {5, 5, 0}, {5, -5, 4}, {5, 5, 4}, "Wall"),
                  ts::Quad({5.1f, -5, 0}, {5.1f, -5, 4}, {5.1f, 5, 0}, {5.1f, 5, 4}, "Wall")};
  ASSERT_NE(ts::LoadCollisionWorld(walls), nullptr);
  plCollisionMaterial* ball = world.Material("Ball", 1);
  ball->SetRebound(0.8f);
  // 150 units a second: 5 a tick, 25 times the sphere's radius.
  plPhysicsDynamicBody* sphere = Sphere(mlVector3D(0, 0.3f, 1.5f), 0.2f, 1.0f, mlVector3D(150, 0, 0), ball);
  for (int tick = 0; tick < 3 * kTicksPerSecond; ++tick) {
    Tick();
    ASSERT_LT(sphere->GetPosition().x, 5.0f - 0.2f + 0.001f) << "tick " << tick;
  }
  EXPECT_LT(sphere->GetPosition().x, 4.0f);
}

TEST_F(SampleWorldPhysics, FiftyBodiesNeverGainEnergyOverTenMinutes) {
  ASSERT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
  std::uniform_real_distribution<float> rebound(0.0f, 0.8f);
  for (int i = 0; i < 50; ++i) {
    plCollisionMaterial* material = world.Material("Body" + std::to_string(i), 1);
    material->SetRebound(rebound(random));
    // Two layers of 5 x 5 over the whole world, 2.8 apart.
    const int k = i % 25;
    const mlVector3D at(-5.6f + 2.8f * static_cast<float>(k % 5) + jitter(random),
                        -5.6f + 2.8f * static_cast<float>(k / 5) + jitter(random), i < 25 ? 4.0f : 6.0f);
    if (i % 2 == 0) {
      Box(at, 0.3f, 1.0f + static_cast<float>(i % 3), material);
    } else {
      Sphere(at, 0.3f, 1.0f + static_cast<float>(i % 3), mlVector3DZero, material);
    }
  }
  // A body that rolls off the world's edge falls for good; once it is well below the ground its energy is
  // taken as it was then (free fall keeps it), before its coordinates grow too large for single precision.
  std::vector<double> fallen(world.bodies.size(), 0.0);
  std::vector<bool> gone(world.bodies.size(), false);
  const auto energy = [&]() {
    double total = 0.0;
    for (std::size_t i = 0; i < world.bodies.size(); ++i) {
      const plPhysicsDynamicBody& body = *world.bodies[i];
      const double m = body.GetMass();
      const double e = 0.5 * m * body.GetVelocity().MagnitudeSquared() + kGravity * m * body.GetPosition().z;
      if (!gone[i] && body.GetPosition().z < kFallenBelow) {
        gone[i] = true;
        fallen[i] = e;
      }
      total += gone[i] ? fallen[i] : e;
    }
    return total;
  };
  const double start = energy();
  for (int tick = 0; tick < 10 * 60 * kTicksPerSecond; ++tick) {
    Tick();
    ASSERT_LE(energy(), start * 1.01) << "tick " << tick;
    // Nothing ends up under the ground while over it.
    for (const auto& body : world.bodies) {
      const mlVector3D& p = body->GetPosition();
      if (std::fabs(p.x) < kGroundHalf && std::fabs(p.y) < kGroundHalf) {
        ASSERT_GT(p.z, 0.0f) << "tick " << tick;
      }
    }
  }
}

}  // namespace
