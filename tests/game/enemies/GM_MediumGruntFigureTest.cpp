// The medium soldier's figure as the disc holds it ("animation/MediumGrunt.zip", made from
// data/Anim/MediumGrunt.figure), loaded as a level loads it: the prototype carries every node the soldier's
// data and body name (its hit locations, the ragdoll's joints and bones of body type 5, the dismemberment's
// list, the model centre, gun hand, head, shield forearm and right hand), and a mixer over the soldier's 60-row
// table finds each clip, with the table's playback; with the two animation sets, the shield set plays the
// shield versions in place of the plain ones.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/enemies/soldiers/GM_ActorMediumGruntStaticData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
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

namespace {

using G = gmActorMediumGrunt;

class MediumGruntFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  MediumGruntFigure()
      : SoldierFigure({"MediumGrunt", G::c_prototypeName, G::c_mixerSourceSet, G::c_animTable, G::Anim_Count}) {}

};

TEST_F(MediumGruntFigure, ItHasEveryNodeTheSoldiersBodyHitLocationsRagdollAndDismembermentName) {
  for (const char* node : {G::c_centreNodeName, G::c_gunNodeName, G::c_headNodeName, G::c_rightHandNodeName})
    EXPECT_TRUE(HasNode(node)) << node;
  // The shield rides the right forearm: the first node whose name begins "RForeArm".
  const anAnimationActorNodeData* shield = gmScriptRoutines::FindActorNodeNameWithPrefix(G::c_shieldNodePrefix, actor.get());
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield, actor->GetNodeData(qorString("RForeArm")));

  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_TRUE(attached.count("Shield")) << "the shield has a hit location of its own";
  EXPECT_GE(attached.size(), 14u);
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;

  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());

  ExpectRagdollNodes(5);
}

TEST_F(MediumGruntFigure, EveryRowOfTheTableIsAShortClipOfTheSetWithTheTablesPlayback) {
  for (int row = 0; row < G::Anim_Count; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << G::c_animTable[row].name;
    EXPECT_EQ(mixer.GetPlaybackType(row), G::c_animTable[row].playbackType) << G::c_animTable[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.1f) << G::c_animTable[row].name;
    EXPECT_LE(mixer.GetLength(row), 2.0f) << G::c_animTable[row].name;
  }
  // The repeating rows.
  std::set<int> loops = {0, 1, 2, 3, 4, 8, 23, 25, 30, 31, 35, 36, 37, 38, 53, 54, 55, 56, 57, 58, 59};
  ExpectLoopingRows(loops);
}

TEST_F(MediumGruntFigure, TheShieldSetPlaysTheShieldVersionsOfTheEquivalentAnimations) {
  mixer.SetAnimationSetCount(G::c_animSetCount);
  for (const auto& pair : G::c_equivalents) mixer.AddEquivalentAnimData(pair);
  // Every pair is a plain clip and its shield version, each of the table.
  for (const auto& pair : G::c_equivalents) {
    EXPECT_LT(pair[0], G::Anim_ShieldCrouch) << G::c_animTable[pair[0]].name;
    EXPECT_GE(pair[1], G::Anim_ShieldCrouch) << G::c_animTable[pair[1]].name;
    EXPECT_EQ(std::string(G::c_animTable[pair[1]].name).rfind("SHIELD", 0), 0u);
  }
  gmStartAnimDesc now = c_defaultStartAnimDesc;
  now.fadeInTime = 0.0f;
  mixer.SetActiveAnimSet(1);
  mixer.StartAnim(G::Anim_Shoot, now);
  mixer.UpdateAnimation(0.05f);
  EXPECT_EQ(mixer.GetState(G::Anim_Shoot), mixer.GetState(G::Anim_ShieldCrouchShoot))
      << "a shot behind the shield is fired crouched";
  mixer.StopAnim(G::Anim_Shoot);
  mixer.SetActiveAnimSet(0);
  EXPECT_NE(mixer.GetState(G::Anim_Shoot), mixer.GetState(G::Anim_ShieldCrouchShoot));
}

// The body made on its own figure: the mixer over the 60 rows with two sets, the rifle in the left hand, the
// looping attack's volley on "SHOOT" after "DRAWGUN", the walks and the turn on the soldier's own clips.
TEST_F(MediumGruntFigure, TheBodyOnItsFigureMixesItsTableAndCarriesItsRifleInItsLeftHand) {
  gmModelArchive archive;
  G::StaticStartup();
  {
    G body;
    body.Startup();
    gmAnimationMixer* own = body.GetMixer();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetAnimationSetCount(), 2);
    for (int row = 0; row < G::Anim_Count; ++row) EXPECT_TRUE(own->AnimExists(row)) << G::c_animTable[row].name;
    const gmActorMediumGruntStaticData* data = G::GetStaticDataOfType();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_fireNode, actor->GetNodeIndex(qorString("LHand")));
    EXPECT_EQ(data->m_gunNodeCopy, data->m_fireNode);
    EXPECT_EQ(data->m_shieldNode, actor->GetNodeIndex(qorString("RForeArm")));
    EXPECT_EQ(data->m_rightHandNode, actor->GetNodeIndex(qorString("RHand")));
    EXPECT_EQ(data->m_centreNode, actor->GetNodeIndex(qorString("Fulcrum")));
    EXPECT_EQ(body.GetMainWeapon()->GetSetup()->muzzleNodeIndex, data->m_fireNode);
    ASSERT_NE(body.GetLoopingAttack(), nullptr);
    EXPECT_EQ(body.GetLoopingAttack()->GetSetup()->fireAnim, G::Anim_Shoot);
    EXPECT_EQ(body.GetLoopingAttack()->GetSetup()->aimAnim, G::Anim_DrawGun);
    EXPECT_EQ(body.GetAttackCommand(1), body.GetLoopingAttack());
    EXPECT_NE(body.GetAttackCommand(0), body.GetLoopingAttack());
    EXPECT_NE(body.GetTurnCommand(), nullptr);
    EXPECT_NE(body.GetAlertCommand(), nullptr);
    EXPECT_NE(body.GetPunchCommand(), nullptr);
    EXPECT_NE(body.GetCrouchCommand(), nullptr);
  }
  G::StaticShutdown();
}

}  // namespace
