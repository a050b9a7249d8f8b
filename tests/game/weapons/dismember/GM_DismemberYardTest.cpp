// Blasts on ground like the yard's (flat at z 0, of the ground's scene bits): from seeded draws, every limb of
// the grunt flies, lands, comes to rest and vanishes before the 10 s cap, and never sinks below the ground
// under it.
#include "collision/PL_CollisionManager.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "tests/game/weapons/dismember/TS_DismemberFixture.h"
#include "collision/PL_CollisionScene.h"
#include "tests/support/TS_CollisionScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace dismemberYardTest {

using DismemberOnTheYard = tsDismember::DismemberTest;

TEST_F(DismemberOnTheYard, EveryLimbRestsAndVanishesBeforeTheCapAboveTheGround) {
  ts::PlaneDatabase ground("TestGround", 0x0F000000, 0.0f);
  plCollisionScene::RegisterDatabase(&ground);
  const float dt = utLocalisation::GetTimeStep();
  for (const int seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    for (int i = 0; i < seed * 7; ++i) StepRandomSeed();
    const mlVector3D place(static_cast<float>(seed * 6 - 18), static_cast<float>(seed * 3 - 9), 0.0f);
    gmAnimationControllerDismember* controller = Controller(Source(), place);
    Burst(controller);
    // Thrown along the hit as a soldier's death throws it.
    for (int i = 0; i < controller->GetLimbCount(); ++i)
      controller->SetLimbVelocity(i, mlVector3D(5.0f, 0.0f, 0.0f));
    float lowest = 1e9f;
    float restedBy = -1.0f;
    while (controller->GetTime() < gmAnimationControllerDismember::c_explosionCap) {
      controller->Update(dt);
      controller->Apply();
      plCollisionManager::Tick(dt);
      bool flying = false;
      for (int i = 0; i < controller->GetLimbCount(); ++i) {
        const LimbNode* limb = controller->GetLimb(i);
        if (limb->body == nullptr) continue;
        flying = true;
        // The sphere's centre against the ground at z 0 (the yard is flat).
        const mlVector3D centre = limb->body->GetCenterOfMass();
        lowest = std::min(lowest, centre.z - limb->radius);
      }
      if (!flying) {
        restedBy = controller->GetTime();
        break;
      }
    }
    EXPECT_GT(restedBy, 0.5f) << "they flew first";
    EXPECT_LT(restedBy, gmAnimationControllerDismember::c_explosionCap) << "every limb came to rest";
    EXPECT_GT(lowest, -0.25f) << "no limb sank into the ground";
    EXPECT_TRUE(controller->HaveGibsComeToRest());
    controller->SetPlaying(false);
  }
  plCollisionScene::DeregisterDatabase(&ground);
}

}  // namespace dismemberYardTest
