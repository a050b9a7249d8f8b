// The robot's ragdoll dropped on the sample disc's collision world in the ways bodies land: face down and on
// its back on the open ground, along a seam of the ground's grid and onto one of its vertices, across the edge
// of a box and onto the ramp. Each comes to rest with no joint below the surface under it, and once at rest
// nothing moves.
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_RagDollFigure.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ragDollStabilityTest {

constexpr float kDt = 1.0f / 30.0f;
constexpr float kPi = 3.14159265f;
constexpr int kSteps = 20 * 30;

class RagDollStability : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ts::LoadCollisionWorld(ts::SampleCollisionWorld()), nullptr);
    manager.Startup();
  }
  // The height of the surface under a point (the height map answers how far below the point it lies).
  static float SurfaceBelow(const mlVector3D& p) {
    const mlVector3D from(p.x, p.y, p.z + 0.6f);
    plHeightMapResult height;
    EXPECT_TRUE(plCollisionScene::GetHeightMapData(height, from, nullptr)) << p.x << "," << p.y;
    return from.z - height.height;
  }

  ts::CollisionSceneRun scene;
  ts::CollisionWorld world;
  gmRagDollManager manager;
};

TEST_F(RagDollStability, DroppedAnyWayItComesToRestOnWhatItLiesOn) {
  struct Case {
    const char* name;
    mlVector3D feet;    // where the figure's feet start
    mlQuaternion pose;  // how it lies
  };
  const mlVector3D y(0.0f, 1.0f, 0.0f);
  const mlVector3D z(0.0f, 0.0f, 1.0f);
  const mlQuaternion faceDown(y, kPi / 2.0f);                          // its front to -z, its head to +x
  const mlQuaternion onItsBack(y, -kPi / 2.0f);                        // its front to +z, its head to -x
  const mlQuaternion alongY = mlQuaternion(z, kPi / 2.0f) * faceDown;  // head to +y
  const Case cases[] = {
      {"face down", mlVector3D(-6.0f, -5.0f, 2.0f), faceDown},
      {"on its back", mlVector3D(-2.5f, 5.0f, 2.0f), onItsBack},
      {"along a grid seam", mlVector3D(-6.0f, -2.0f, 2.0f), faceDown},
      {"onto a grid vertex", mlVector3D(-3.0f, -4.0f, 2.0f), alongY},
      {"across a box edge", mlVector3D(2.7f, -0.8f, 3.0f), alongY},
      {"on the ramp", mlVector3D(4.0f, 3.5f, 3.0f), faceDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), 1.0f, c.feet, c.pose);
    gmRagDoll* doll = manager.GetRagDoll(0);
    ASSERT_NE(doll, nullptr);
    doll->m_type = 0;
    doll->m_actor = doll->m_secondActor = figure.actor.get();
    doll->InstantInitialise();
    doll->m_active = true;
    int step = 0;
    for (; step < kSteps && !doll->m_atRest; ++step) doll->Update(kDt);
    EXPECT_TRUE(doll->m_atRest) << "still moving after " << step << " steps, its hips at " << doll->GetCentre().z;
    for (int j = 0; j < gmRagDoll::c_numJoints; ++j) {
      const mlVector3D p = doll->GetJointPosition(j);
      EXPECT_GE(p.z - doll->m_particles[j].m_collisionRadius, SurfaceBelow(p) - 0.1f) << "joint " << j;
    }
    std::vector<mlVector3D> rest;
    for (int j = 0; j < gmRagDoll::c_numJoints; ++j) rest.push_back(doll->GetJointPosition(j));
    for (int i = 0; i < 30; ++i) doll->Update(kDt);
    for (int j = 0; j < gmRagDoll::c_numJoints; ++j) {
      EXPECT_EQ(doll->GetJointPosition(j).x, rest[j].x) << "joint " << j;
      EXPECT_EQ(doll->GetJointPosition(j).z, rest[j].z) << "joint " << j;
    }
    manager.ReleaseRagDoll(doll);
  }
}

}  // namespace ragDollStabilityTest
