// The shield-arm soldier's figure as the disc holds it ("animation/ShieldArm.zip", made from
// data/Anim/ShieldArm.figure), loaded as a level loads it: the prototype carries every node its body and its hit
// locations name (both lasers' forearms, the head, the ball's pivot, each arm shield), a mixer over its 42-row
// table finds each clip, and the body made on it puts a reflecting sphere of radius 7
// round itself only while it is curled up ("TRANSFORMBALL" playing) and not dying.
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "game/enemies/soldiers/GM_ActorShieldArm.h"
#include "game/enemies/soldiers/GM_CreatureShieldArm.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "tests/game/enemies/TS_SoldierFigure.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace shieldArmFigureTest {

using S = gmActorShieldArm;

class ShieldArmFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  ShieldArmFigure()
      : SoldierFigure({"ShieldArm", S::c_prototypeName, S::c_mixerSourceSet, S::c_animTable, S::Anim_Count, false}) {}
};

TEST_F(ShieldArmFigure, ItHasEveryNodeItsBodyAndItsHitLocationsNameAndEachArmShieldIsAShieldPart) {
  for (const char* node : {S::c_leftGunNodeName, S::c_rightGunNodeName, S::c_headNodeName, S::c_ballRollName, "Fulcrum"})
    EXPECT_TRUE(HasNode(node)) << node;

  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_GE(attached.size(), 14u);
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;
  for (const char* plate : {"LeftShield", "RightShield", "LeftForearm", "RightForearm", "Head_geo"})
    EXPECT_TRUE(attached.count(plate)) << plate << " has a hit location of its own";

  // Every volume's name is a body part the hit locations know, so a shot that strikes it says where.
  const std::vector<std::string> fields = ts::MatchingNames(
      ts::SampleDataFile("collision/HitLocation/HitLocation_ShieldArm.tdb"), std::regex(R"re(^\s*NotDefault "([^"]+)"\s*$)re"));
  ASSERT_EQ(fields.size() % 3, 0u);
  int shields = 0;
  for (std::size_t i = 0; i < fields.size(); i += 3) {
    EXPECT_NE(gmGetHitLocationID(qorString(fields[i].c_str())), 0) << fields[i];
    EXPECT_NE(gmGetCollisionModelType(qorString(fields[i + 1].c_str())), gmHitLocationTypes::c_noModelType) << fields[i + 1];
    if (fields[i] == "Shield") ++shields;
  }
  EXPECT_EQ(shields, 2);

  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());
  ExpectRagdollNodes(3);
}

TEST_F(ShieldArmFigure, EveryRowOfTheTableIsAClipOfTheSet) {
  // (Rows that share a clip share its playback in the mixer, so only the clip and its length are checked.)
  for (int row = 0; row < S::Anim_Count; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << S::c_animTable[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.05f) << S::c_animTable[row].name;
  }
}

class ShieldArmBall : public ShieldArmFigure {
 protected:
  void SetUp() override {
    ShieldArmFigure::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    plCollisionManager::Startup(64, 64, 64, gmCollisionMaterial::c_count + 4);
    gmCollisionMaterial::CreateAll();
    started = true;
  }
  void TearDown() override {
    if (started) plCollisionManager::Shutdown();
    ShieldArmFigure::TearDown();
  }
  bool started = false;
};

TEST_F(ShieldArmBall, TheReflectingSphereOfRadiusSevenFollowsTheBallOnlyWhileItPlaysAndTheSoldierIsNotDying) {
  gmModelArchive archive;
  S::StaticStartup();
  {
    S body;
    body.Startup();
    gmCreatureShieldArm soldier(nullptr);
    body.Initialise(mlVector3D(5, -3, 0), mlQuaternionIdentity, &soldier);
    body.Update(0.05f);
    EXPECT_FALSE(body.IsBallCollisionActive()) << "standing: no sphere";

    body.StartAnim(S::Anim_TransformBall, 1.0f, false);
    body.Update(0.05f);
    ASSERT_TRUE(body.IsInBallForm());
    ASSERT_TRUE(body.IsBallCollisionActive());
    const plCollisionHelper& ball = *body.GetBallCollision();
    EXPECT_EQ(ball.material, gmCollisionMaterial::s_cmReflectionShield);
    ASSERT_NE(ball.model, nullptr);
    EXPECT_FLOAT_EQ(ball.model->GetRadius(), S::c_ballRadius);
    EXPECT_EQ(ball.userData, static_cast<void*>(&soldier));
    // It rolls on: the sphere goes with it.
    body.SetPosition(mlVector3D(9, 4, 0.5f));
    body.Update(0.05f);
    EXPECT_FLOAT_EQ(ball.transform.GetTranslation().x, 9.0f);
    EXPECT_FLOAT_EQ(ball.transform.GetTranslation().y, 4.0f);
    EXPECT_FLOAT_EQ(ball.transform.GetTranslation().z, body.GetPosition().z);

    // Dying, the ball still playing: the sphere goes; alive again, it comes back.
    soldier.SetStateFlag(gmShadelingAI::c_dying);
    body.Update(0.05f);
    EXPECT_TRUE(body.GetMixer()->IsPlaying(S::Anim_TransformBall));
    EXPECT_FALSE(body.IsBallCollisionActive()) << "never while dying";
    soldier.ClearStateFlag(gmShadelingAI::c_dying);
    body.Update(0.05f);
    EXPECT_TRUE(body.IsBallCollisionActive());

    // Unwrapped into its robot form: no sphere.
    body.StartAnim(S::Anim_TransformRobotFront, 1.0f, false);
    for (int i = 0; i < 40 && body.GetMixer()->IsPlaying(S::Anim_TransformBall); ++i) body.Update(0.05f);
    ASSERT_FALSE(body.GetMixer()->IsPlaying(S::Anim_TransformBall));
    EXPECT_FALSE(body.IsBallCollisionActive());

    body.StartAnim(S::Anim_TransformBall, 1.0f, false);
    body.Update(0.05f);
    EXPECT_TRUE(body.IsBallCollisionActive());
    body.Uninitialise();
    EXPECT_FALSE(body.IsBallCollisionActive()) << "given back with its creature";
  }
  S::StaticShutdown();
}

}  // namespace shieldArmFigureTest
