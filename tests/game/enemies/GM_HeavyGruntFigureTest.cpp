// The heavy soldier's figure as the disc holds it ("animation/HeavyGrunt.zip", made from
// data/Anim/HeavyGrunt.figure), loaded as a level loads it: the prototype carries every node the soldier's data
// and body name (its hit locations, the ragdoll's joints and bones of body type 3, the dismemberment's list, the
// chest, pelvis, feet, ankles, wrists and fire nodes), and a mixer over the soldier's 23-row table finds each clip
// with the table's playback. A body made on it turns its chest, has its four effectors and its missile volley
// with both release instants inside "MISSILESHOOT".
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponHoming.h"
#include "game/ai/commands/GM_AttackHeavyGruntMissile.h"
#include "game/enemies/soldiers/GM_ActorHeavyGrunt.h"
#include "game/enemies/soldiers/GM_ActorHeavyGruntStaticData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/game/enemies/TS_SoldierFigure.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace heavyGruntFigureTest {

using G = gmActorHeavyGrunt;

class HeavyGruntFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  HeavyGruntFigure()
      : SoldierFigure({"HeavyGrunt", G::c_prototypeName, G::c_mixerSourceSet, G::c_animTable, G::Anim_Count}) {}

};

TEST_F(HeavyGruntFigure, ItHasEveryNodeTheSoldiersBodyHitLocationsRagdollAndDismembermentName) {
  for (const char* node : {G::c_centreNodeName, G::c_gunNodeName, G::c_headNodeName, G::c_upperBodyNodeName,
                           G::c_pelvisNodeName, G::c_leftFootNodeName, G::c_rightFootNodeName,
                           G::c_leftShoulderNodeName, G::c_rightShoulderNodeName})
    EXPECT_TRUE(HasNode(node)) << node;
  for (const char* effector : G::c_effectorNames) EXPECT_TRUE(HasNode(effector)) << effector;

  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_GE(attached.size(), 15u);
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;

  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());

  ExpectRagdollNodes(3);
}

TEST_F(HeavyGruntFigure, EveryRowOfTheTableIsAClipOfTheSetWithTheTablesPlayback) {
  for (int row = 0; row < G::Anim_Count; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << G::c_animTable[row].name;
    // Rows 1 and 17 share the clip "MELEEIDLE", once and repeating: the mixer keeps one playback for both.
    if (row != G::Anim_MeleeIdle && row != G::Anim_MeleeIdleLoop)
      EXPECT_EQ(mixer.GetPlaybackType(row), G::c_animTable[row].playbackType) << G::c_animTable[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.1f) << G::c_animTable[row].name;
    EXPECT_LE(mixer.GetLength(row), 3.0f) << G::c_animTable[row].name;
  }
  const std::set<int> loops = {G::Anim_Idle, G::Anim_Walk, G::Anim_MeleeIdleLoop, G::Anim_RunUpper, G::Anim_RunLower};
  ExpectLoopingRows(loops);
  // Both launchers fire inside the volley's clip; the drop holds a pose 0.9 s into the landing.
  EXPECT_GT(mixer.GetLength(G::Anim_MissileShoot), G::c_leftLauncherTime);
  EXPECT_GT(mixer.GetLength(G::Anim_JumpLand), G::c_dropPoseTime);
  // Every row but the repeating "MELEEIDLE" is supported.
  for (int row = 0; row < G::Anim_Count; ++row)
    EXPECT_EQ(((G::c_supportedAnims >> row) & 1u) != 0, row != G::Anim_MeleeIdleLoop) << row;
}

TEST_F(HeavyGruntFigure, TheBodyOnItsFigureTurnsItsChestAndCarriesItsLaserAndLaunchers) {
  gmModelArchive archive;
  G::StaticStartup();
  {
    G body;
    body.Startup();
    ASSERT_NE(body.GetMixer(), nullptr);
    const gmActorHeavyGruntStaticData* data = G::GetStaticDataOfType();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_laserFireNode, actor->GetNodeIndex(qorString("RForeArm")));
    EXPECT_EQ(data->m_leftShoulderFireNode, actor->GetNodeIndex(qorString("LUpperArm")));
    EXPECT_EQ(data->m_rightShoulderFireNode, actor->GetNodeIndex(qorString("RUpperArm")));
    EXPECT_EQ(data->m_upperBodyNode, actor->GetNodeIndex(qorString("Chest")));
    for (int i = 0; i < gmActorHeavyGruntStaticData::c_limbCount; ++i) {
      EXPECT_GE(data->m_effectorNodes[i], 0) << G::c_effectorNames[i];
      EXPECT_GE(data->m_effectorControllers[i], 0) << G::c_effectorNames[i];
    }
    ASSERT_NE(body.GetUpperBodyController(), nullptr);
    ASSERT_NE(body.GetMainWeapon(), nullptr);
    EXPECT_EQ(body.GetMainWeapon()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_LaserHG);
    EXPECT_EQ(body.GetMainWeapon()->GetSetup()->muzzleNodeIndex, data->m_laserFireNode);
    EXPECT_EQ(body.GetLeftLauncher()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_MissileHG);
    EXPECT_EQ(body.GetRightLauncher()->GetSetup()->muzzleNodeIndex, data->m_rightShoulderFireNode);
    ASSERT_NE(body.GetMissileAttack(), nullptr);
    EXPECT_EQ(body.GetMissileAttack()->GetSetup()->fireAnim, G::Anim_MissileShoot);
    EXPECT_EQ(body.GetMissileAttack()->GetSetup()->barrels[0].weapon, body.GetRightLauncher());
    EXPECT_EQ(body.GetMissileAttack()->GetSetup()->barrels[1].weapon, body.GetLeftLauncher());
    EXPECT_NE(body.GetPunchCommand(), nullptr) << "the stomp";
    EXPECT_EQ(body.GetMeleeComboCommand(), nullptr);
    EXPECT_EQ(body.GetCrouchCommand(), nullptr);
    EXPECT_EQ(body.GetEvadeCommand(), nullptr);
    EXPECT_EQ(body.GetShieldCommand(), nullptr);
    // The chest starts square to the body: its forward is the body's.
    const mlVector3D forward = body.GetChestForward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
  }
  G::StaticShutdown();
}

TEST_F(HeavyGruntFigure, ItsLegBonesAreTheLengthsItsLegSolveTakes) {
  // At rest: the thigh's joint to the knee, the knee to the ankle.
  actor->UpdateAnimation(0.0f);
  const mlVector3D hip = actor->GetWorldSpacePosition(actor->GetNodeData(qorString("RightThigh")));
  const mlVector3D knee = actor->GetWorldSpacePosition(actor->GetNodeData(qorString("RightShin")));
  const mlVector3D ankle = actor->GetWorldSpacePosition(actor->GetNodeData(qorString("RHeel")));
  EXPECT_NEAR((knee - hip).Magnitude(), G::c_thighLength, 1e-4f);
  EXPECT_NEAR((ankle - knee).Magnitude(), G::c_shinLength, 1e-4f);
  // Each leg's effector stands where its ankle is at rest, outside the leg.
  for (const char* side : {"R", "L"}) {
    const mlVector3D effector = actor->GetWorldSpacePosition(actor->GetNodeData(qorString((std::string(side) + "Ankle").c_str())));
    const mlVector3D heel = actor->GetWorldSpacePosition(actor->GetNodeData(qorString((std::string(side) + "Heel").c_str())));
    EXPECT_NEAR((effector - heel).Magnitude(), 0.0f, 1e-4f) << side;
  }
}

// On ground sloping down to its right (and a little ahead), the body standing still in its idle pose: after
// enough updates for the corrections to settle, each ankle stands on its effector, the right one below the
// left, the hips are down by the right foot's lowering and only the left knee is bent.
TEST_F(HeavyGruntFigure, OnASlopeItsFeetReachTheirEffectorsWithTheHipsDownAndTheUphillKneeBent) {
  gmModelArchive archive;
  G::StaticStartup();
  {
    G body;
    body.Startup();
    anAnimationActor* figureActor = body.GetAnimationActor();
    ASSERT_NE(figureActor, nullptr);
    auto node = [&](const char* name) { return figureActor->GetNodeData(qorString(name)); };
    for (int bone = 0; bone < gmActorHeavyGruntStaticData::c_legBoneCount; ++bone)
      ASSERT_NE(body.GetLegBoneController(bone), nullptr) << G::c_legBoneNames[bone];
    figureActor->UpdateAnimation(0.0f);
    const mlVector3D restPelvis = figureActor->GetWorldSpacePosition(node("Pelvis"));
    // Falling 12 degrees towards -y, rising 3 towards +x.
    mlVector3D normal(-std::sin(0.052f), -std::sin(0.209f), 1.0f);
    normal.Normalise();
    for (int i = 0; i < 10; ++i) {
      body.PlaceLegs(normal);
      figureActor->UpdateAnimation(0.0f);
    }
    const gmHeavyGruntLegIK::Solution& legs = body.GetLegSolution();
    EXPECT_GT(body.GetLegCorrection(0), 0.02f) << "the right foot goes down";
    EXPECT_LT(body.GetLegCorrection(1), -0.02f) << "the left foot goes up";
    EXPECT_NEAR(legs.hipDrop, body.GetLegCorrection(0), 1e-6f);
    EXPECT_NEAR(legs.kneeBend[0], 0.0f, 0.02f);
    EXPECT_GT(legs.kneeBend[1], 0.2f);
    for (const char* side : {"R", "L"}) {
      const mlVector3D effector = figureActor->GetWorldSpacePosition(node((std::string(side) + "Ankle").c_str()));
      const mlVector3D heel = figureActor->GetWorldSpacePosition(node((std::string(side) + "Heel").c_str()));
      EXPECT_NEAR(heel.x, effector.x, 2e-3f) << side;
      EXPECT_NEAR(heel.y, effector.y, 2e-3f) << side;
      EXPECT_NEAR(heel.z, effector.z, 2e-3f) << side;
    }
    const mlVector3D pelvis = figureActor->GetWorldSpacePosition(node("Pelvis"));
    EXPECT_NEAR(restPelvis.z - pelvis.z, legs.hipDrop, 1e-4f);
    // The left knee comes forwards as it bends.
    const mlVector3D leftKnee = figureActor->GetWorldSpacePosition(node("LeftShin"));
    EXPECT_GT(leftKnee.x, restPelvis.x + 0.05f);
  }
  G::StaticShutdown();
}

}  // namespace heavyGruntFigureTest
