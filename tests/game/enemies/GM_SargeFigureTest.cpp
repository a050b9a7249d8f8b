// The sergeant's figure as the disc holds it ("animation/Sarge.zip", made from data/Anim/Sarge.figure), loaded as
// a level loads it: the prototype carries every node his data and body name (the model centre, gun, head, left
// hand, missile pack and blade, his hit locations, the ragdoll's joints and bones of body type 3, the
// dismemberment's list), a mixer over his 41-row table finds each clip with the table's playback, and the body
// made on it answers its command table, carries its two launchers and raises its reflecting block sphere only
// while the block is held and the sergeant is not dying.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModel.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"
#include "game/ai/commands/GM_MeleeBarrageCommand.h"
#include "game/ai/commands/GM_MeleeFlankCommand.h"
#include "game/ai/commands/GM_MeleeSwordChargeCommand.h"
#include "game/ai/commands/GM_SignalFlareCommand.h"
#include "game/ai/commands/GM_TumbleRollCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShieldCommand.h"
#include "game/enemies/soldiers/GM_ActorSarge.h"
#include "game/enemies/soldiers/GM_ActorSargeStaticData.h"
#include "game/enemies/soldiers/GM_CreatureSarge.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/weapons/GM_WeaponTypes.h"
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

namespace sargeFigureTest {

using S = gmActorSarge;

class SargeFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  SargeFigure()
      : SoldierFigure({"Sarge", S::c_prototypeName, S::c_mixerSourceSet, S::c_animTable, S::Anim_Count, false}) {}
  static gmCommandBase* Command(S& body, int index) {
    return body.GetCommand(static_cast<gmActorSimple::CommandIndex>(index));
  }

};

TEST_F(SargeFigure, ItHasEveryNodeHisBodyHitLocationsRagdollAndDismembermentName) {
  for (const char* node : {S::c_centreNodeName, S::c_gunNodeName, S::c_headNodeName, S::c_leftHandNodeName,
                           S::c_missilePackNodeName, S::c_swordNodeName})
    EXPECT_TRUE(HasNode(node)) << node;

  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_GE(attached.size(), 12u);
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;

  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());

  ExpectRagdollNodes(3);
}

TEST_F(SargeFigure, EveryRowOfTheTableIsAClipOfTheSetWithTheTablesPlayback) {
  const std::set<int> loops = {0, 1, 2, 3, 4, 5, 14, 15, 18, 19, 31, 32, 33, 34};
  for (int row = 0; row < S::Anim_Count; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << S::c_animTable[row].name;
    EXPECT_EQ(mixer.GetPlaybackType(row), S::c_animTable[row].playbackType) << S::c_animTable[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.1f) << S::c_animTable[row].name;
  }
  ExpectLoopingRows(loops);
  // Every row but the two strafes, the first volley and the right flank is supported.
  for (int row = 0; row < S::Anim_Count; ++row) {
    const bool unsupported = row == 18 || row == 19 || row == 20 || row == 39;
    EXPECT_EQ((S::c_supportedAnims >> row & 1u) == 0, unsupported) << row;
  }
}

TEST_F(SargeFigure, TheBodyAnswersItsCommandTableAndCarriesItsLaunchers) {
  gmModelArchive archive;
  S::StaticStartup();
  {
    S body;
    body.Startup();
    ASSERT_NE(body.GetMixer(), nullptr);
    const gmActorSargeStaticData* data = S::GetStaticDataOfType();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_leftHandNode, actor->GetNodeIndex(qorString("LHand")));
    EXPECT_EQ(data->m_missilePackNode, actor->GetNodeIndex(qorString("RBicep")));
    EXPECT_EQ(data->m_gunNode, actor->GetNodeIndex(qorString("Gun_geo")));
    EXPECT_EQ(data->m_fireNode, data->m_gunNode);

    // The table: each index its own command, of its class; outside it none.
    EXPECT_NE(dynamic_cast<gmSignalFlareCommand*>(Command(body, 16)), nullptr);
    EXPECT_NE(dynamic_cast<gmCommand_TriggerLinkedCreatures*>(Command(body, 17)), nullptr);
    EXPECT_NE(dynamic_cast<gmMeleeSwordChargeCommand*>(Command(body, 31)), nullptr);
    EXPECT_NE(dynamic_cast<gmPunchCommand*>(Command(body, 34)), nullptr);
    EXPECT_NE(dynamic_cast<gmMeleeFlankCommand*>(Command(body, 36)), nullptr);
    EXPECT_NE(dynamic_cast<gmMeleeFlankCommand*>(Command(body, 37)), nullptr);
    EXPECT_NE(dynamic_cast<gmMeleeBarrageCommand*>(Command(body, 38)), nullptr);
    EXPECT_NE(dynamic_cast<gmTumbleRollCommand*>(Command(body, 39)), nullptr);
    std::set<gmCommandBase*> seen;
    for (int index : {16, 17, 31, 32, 34, 35, 36, 37, 38, 39, 40, 41}) {
      ASSERT_NE(Command(body, index), nullptr) << index;
      EXPECT_TRUE(seen.insert(Command(body, index)).second) << "index " << index << " has a command of its own";
    }
    for (int index : {0, 15, 30, 42, 43, 45, 46, 47, -1}) EXPECT_EQ(Command(body, index), nullptr) << index;
    EXPECT_EXIT(Command(body, 33), ::testing::ExitedWithCode(1), "has no command 33");
    // The sword records: the blade in the left hand, its trail from the sword-trail pool.
    EXPECT_EQ(S::GetSwordChargeData()->attackAnim, S::Anim_MeleeFinish);
    EXPECT_EQ(S::GetSwordLeapData()->swordNode, data->m_leftHandNode);
    EXPECT_EQ(S::GetFlankRightData()->flankAnim, S::Anim_MeleeFlankRight);
    EXPECT_FALSE(S::GetFlankRightData()->left);
    EXPECT_EQ(S::GetBarrageData()->motionTrailPool, data->m_trailPool);
    // The thrust draws its trail from the sword-trail pool and strikes on the left hand.
    const gmPunchCommand::PunchData& thrust = *static_cast<gmPunchCommand*>(Command(body, 34))->GetData();
    EXPECT_EQ(thrust.hit.strikingNode, data->m_leftHandNode);
    EXPECT_TRUE(thrust.motionTrail);
    EXPECT_EQ(thrust.swingSound, 364);
    EXPECT_EQ(body.GetPunchCommand(), nullptr) << "the punch is reached by its index only";

    // Every kind of attack is the looping missile attack, on the shoulder pack's launcher.
    for (int kind : {0, 1, 2, 7}) EXPECT_EQ(body.GetAttackCommand(kind), body.GetLoopingAttack()) << kind;
    EXPECT_EQ(body.GetLoopingAttack()->GetSetup()->fireAnim, S::Anim_MissileShoot);
    EXPECT_EQ(body.GetLoopingAttack()->GetSetup()->weapons[0], body.GetMissileLauncher());
    EXPECT_EQ(body.GetMissileLauncher()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_MissileSarge);
    EXPECT_EQ(body.GetMissileLauncher()->GetSetup()->muzzleNodeIndex, data->m_missilePackNode);
    EXPECT_EQ(body.GetFlareLauncher()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_Flare);
    EXPECT_EQ(body.GetFlareLauncher()->GetSetup()->muzzleNodeIndex, data->m_leftHandNode);
    EXPECT_EQ(body.GetBlockCollision()->material, gmCollisionMaterial::s_cmReflectionShield);
    ASSERT_NE(body.GetBlockCollision()->model, nullptr);
    EXPECT_FLOAT_EQ(body.GetBlockCollision()->model->GetRadius(), S::c_blockRadius);
  }
  S::StaticShutdown();
}

TEST_F(SargeFigure, TheBlockSphereIsLiveOnlyWhileTheBlockIsHeldAndHeIsNotDying) {
  gmModelArchive archive;
  S::StaticStartup();
  {
    S body;
    body.Startup();
    gmCreatureSarge sarge(nullptr);
    body.Initialise(mlVector3D(5, 5, 0), mlQuaternionIdentity, &sarge);
    EXPECT_FALSE(body.IsBlockLive());
    auto* block = dynamic_cast<gmShieldCommand*>(body.GetShieldCommand());
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->Start(0.0f));
    bool raised = false;
    for (int i = 0; i < 30 && !raised; ++i) {
      body.Update(0.05f);
      EXPECT_EQ(body.IsBlockLive(), body.GetMixer()->IsPlaying(S::Anim_BlockIdle)) << i;
      raised = body.IsBlockLive();
    }
    ASSERT_TRUE(raised) << "the hold comes after the raise";
    EXPECT_EQ(body.GetBlockCollision()->transform.GetTranslation().z, body.GetModelCentre().z);
    sarge.SetStateFlag(S::c_dyingFlag);
    body.Update(0.05f);
    EXPECT_TRUE(body.GetMixer()->IsPlaying(S::Anim_BlockIdle));
    EXPECT_FALSE(body.IsBlockLive()) << "never while dying";
    sarge.ClearStateFlag(S::c_dyingFlag);
    body.Update(0.05f);
    EXPECT_TRUE(body.IsBlockLive());
    body.Uninitialise();
    EXPECT_FALSE(body.IsBlockLive());
  }
  S::StaticShutdown();
}

}  // namespace sargeFigureTest
