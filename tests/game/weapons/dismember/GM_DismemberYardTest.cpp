// Blasts on the yard's own ground: its collision scene file made as the disc builder makes it from the yard's
// scene ("Levels/Yard/Collision/"), with the disc's scene materials, loaded by the level's collision scene
// manager as the level loads it. From seeded draws, every limb of the grunt flies, lands, comes to rest and
// vanishes before the 10 s cap, and never sinks below the surface under it.
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/UT_DirectoryContext.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "tests/game/weapons/dismember/TS_DismemberFixture.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace dismemberYardTest {

class DismemberOnTheYard : public tsDismember::DismemberTest {
 protected:
  void SetUp() override {
    // Written while no collision scene runs, as the disc builder writes it.
    tsWritingSerialiser scene(true);
    tl::WriteCollisionWorld(ts::LevelCollisionWorld("Yard"), scene);
    DismemberTest::SetUp();
    // The level's files in a data root of their own, once the sound layer has its modules.
    root = std::make_unique<tsTempDataRoot>();
    root->Write("Levels/Yard/Collision/CollisionScene.CollisionScene", scene.Bytes());
    for (const char* file : {"collision/scenematerial.tmd", "collision/SceneMaterialDescription.tdb"})
      root->Write(file, ts::SampleDataFile(file));
    dbDictionaryManager::Startup(true);
    const utDirectoryContext directory(utDirectoryContext::Context_Episode, "Levels/Yard/Collision/");
    ASSERT_TRUE(gmCollisionSceneManager::GetInstance()->LoadCollisionScene());
  }
  void TearDown() override {
    DismemberTest::TearDown();
    dbDictionaryManager::Shutdown();
    root.reset();
  }
  // The height of the yard's surface under a point; false off the ground.
  static bool SurfaceBelow(const mlVector3D& p, float& surface) {
    const mlVector3D from(p.x, p.y, p.z + 2.0f);
    plHeightMapResult height;
    if (!plCollisionScene::GetHeightMapData(height, from, nullptr)) return false;
    surface = from.z - height.height;
    return true;
  }

  std::unique_ptr<tsTempDataRoot> root;
};

TEST_F(DismemberOnTheYard, EveryLimbRestsAndVanishesBeforeTheCapAboveTheGround) {
  float surface = 0.0f;
  ASSERT_TRUE(SurfaceBelow(mlVector3D(0.0f, 0.0f, 0.0f), surface)) << "the yard's ground is loaded";
  EXPECT_NEAR(surface, 0.0f, 1e-4f);
  const float dt = utLocalisation::GetTimeStep();
  for (const int seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    for (int i = 0; i < seed * 7; ++i) StepRandomSeed();
    // Spread over the ground the grunts stand on, one on a seam of its 4-unit grid.
    const mlVector3D place(static_cast<float>(seed * 6 - 18), static_cast<float>(seed * 3 - 9), 0.0f);
    gmAnimationControllerDismember* controller = Controller(Source(), place);
    Burst(controller);
    // Thrown along the hit as a soldier's death throws it.
    for (int i = 0; i < controller->GetLimbCount(); ++i)
      controller->SetLimbVelocity(i, mlVector3D(5.0f, 0.0f, 0.0f));
    float deepest = 1e9f;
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
        // The sphere's lowest point against the surface under its centre.
        const mlVector3D centre = limb->body->GetCenterOfMass();
        ASSERT_TRUE(SurfaceBelow(centre, surface)) << "limb " << i << " left the ground at " << centre.x << ", "
                                                   << centre.y;
        deepest = std::min(deepest, centre.z - limb->radius - surface);
      }
      if (!flying) {
        restedBy = controller->GetTime();
        break;
      }
    }
    EXPECT_GT(restedBy, 0.5f) << "they flew first";
    EXPECT_LT(restedBy, gmAnimationControllerDismember::c_explosionCap) << "every limb came to rest";
    EXPECT_GT(deepest, -0.25f) << "no limb sank into the ground";
    EXPECT_TRUE(controller->HaveGibsComeToRest());
    controller->SetPlaying(false);
  }
}

}  // namespace dismemberYardTest
