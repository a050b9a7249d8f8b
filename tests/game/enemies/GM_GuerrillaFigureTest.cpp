// The guerrilla's figure as the disc holds it ("animation/Guerrilla.zip", made from data/Anim/Guerrilla.figure),
// loaded as a level loads it: the prototype carries every node its body and data name (model centre, head, both
// hands, its hit locations, the ragdoll's joints and bones of body type 3, the dismemberment's list); a mixer over
// its 26-row table finds each clip with the table's playback; and the body made on it: its commands and their
// settings, its walk or gallop by alertness, its throw for any attack, the fixed wall pose, the turn towards its
// enemy while riding or flanking, the spring along its data's stretch of the leap, and its palette.
#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_GrenadeThrow.h"
#include "game/ai/commands/GM_GuerrillaSpring.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/others/GM_ActorGuerillaStaticData.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "tests/game/enemies/TS_SoldierFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace guerrillaFigureTest {

using G = gmActorGuerrilla;

float Heading(const mlQuaternion& q) {
  const mlVector3D x = q.TransformVectorX();
  return std::atan2(x.y, x.x);
}

class GuerrillaFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  GuerrillaFigure() : SoldierFigure({"Guerrilla", G::c_prototypeName, G::c_mixerSourceSet, G::c_animTable, G::Anim_Count}) {}
};

TEST_F(GuerrillaFigure, ItHasEveryNodeItsBodyHitLocationsRagdollAndDismembermentName) {
  for (const char* node : {G::c_centreNodeName, G::c_gunNodeName, G::c_headNodeName, G::c_leftHandNodeName,
                           G::c_rightHandNodeName})
    EXPECT_TRUE(HasNode(node)) << node;
  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_GE(attached.size(), 14u);
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;
  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());
  ExpectRagdollNodes(3);
}

TEST_F(GuerrillaFigure, EveryRowOfTheTableIsAClipOfTheSetWithTheTablesPlayback) {
  for (int row = 0; row < G::Anim_Count; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << G::c_animTable[row].name;
    EXPECT_EQ(mixer.GetPlaybackType(row), G::c_animTable[row].playbackType) << G::c_animTable[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.1f) << G::c_animTable[row].name;
  }
  ExpectLoopingRows({G::Anim_Gallop, G::Anim_Walk, G::Anim_MeleeIdle});
  // Played once and rewound: the stand, the leaps off the wall, the climb down, the grab, the search, the front hit.
  for (int row : {2, 4, 6, 12, 13, 23, 24}) EXPECT_EQ(G::c_animTable[row].playbackType, anAnimationPlaybackType_Once) << row;
  EXPECT_EQ(G::c_supportedAnims, (1ull << G::Anim_Count) - 1);
}

// A body on the figure, placed at the origin facing +x for a guerrilla mind made without level data.
class GuerrillaBody : public GuerrillaFigure {
 protected:
  void SetUp() override {
    GuerrillaFigure::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    G::StaticStartup();
    body = std::make_unique<G>();
    body->Startup();
    mind = std::make_unique<gmCreatureGuerrilla>(nullptr);
    body->Initialise(mlVector3DZero, mlQuaternionIdentity, mind.get());
  }
  void TearDown() override {
    if (body != nullptr) body->Uninitialise();
    body.reset();
    mind.reset();
    G::StaticShutdown();
  }
  gmModelArchive archive;
  gmRagDollManager ragdolls;
  std::unique_ptr<G> body;
  std::unique_ptr<gmCreatureGuerrilla> mind;
};

TEST_F(GuerrillaBody, ItsDataAndCommandsCarryTheirSettings) {
  ASSERT_NE(body->GetMixer(), nullptr);
  const gmActorGuerillaStaticData* data = G::GetSetupData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_leftHandNode, actor->GetNodeIndex(qorString("LHand_geo")));
  EXPECT_EQ(data->m_rightHandNode, actor->GetNodeIndex(qorString("RHand_geo")));
  EXPECT_EQ(data->m_fireNode, data->m_rightHandNode);
  EXPECT_EQ(data->m_centreNode, actor->GetNodeIndex(qorString("Fulcrum")));
  EXPECT_EQ(data->m_targetNode, data->m_centreNode);
  EXPECT_EQ(data->m_sensorNode, actor->GetNodeIndex(qorString("Head_geo")));
  EXPECT_FLOAT_EQ(data->m_shadowSpotSize, 3.0f);
  EXPECT_FLOAT_EQ(data->m_fireNodeOffset.x, 0.3f);
  EXPECT_GT(data->m_staticFireOffset.z, 0.5f) << "the right hand at the throw's start, off the ground";
  // Its rag doll is taken from the first of the two pools: so says the type's prototype, the rag doll's source on it.
  anAnimationActor* prototypeActor = data->GetPrototypeActor();
  ASSERT_NE(prototypeActor, nullptr);
  const int ragdoll = prototypeActor->GetControllerIndex(qorString("ragdoll"));
  ASSERT_GE(ragdoll, 0);
  auto* controller = dynamic_cast<gmAnimationControllerRagdoll*>(prototypeActor->GetController(ragdoll));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetRagDollPool(), 1);

  // The two steering records, patrol and gallop.
  EXPECT_FLOAT_EQ(G::GetPatrolSteering()->maxSpeed, 3.113f);
  EXPECT_FLOAT_EQ(G::GetPatrolSteering()->maxTurnRate, 0.7853982f);
  EXPECT_FLOAT_EQ(G::GetGallopSteering()->maxSpeed, 22.5f);
  EXPECT_FLOAT_EQ(G::GetGallopSteering()->maxAcceleration, 100.0f);
  EXPECT_FLOAT_EQ(G::GetGallopSteering()->maxTurnAcceleration, 180.0f);

  // Both hands throw the guerrilla's grenade from their own node; the throw starts with the right.
  for (const auto& [hand, node] : {std::pair{body->GetLeftHand(), data->m_leftHandNode},
                                   std::pair{body->GetRightHand(), data->m_rightHandNode}}) {
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetSetup()->weaponType, gmWeaponTypes::WeaponType_GrenadeGuerrilla);
    EXPECT_EQ(hand->GetSetup()->muzzleNodeIndex, node);
    EXPECT_EQ(hand->GetSetup()->aimMode, 2);
    EXPECT_FLOAT_EQ(hand->GetSetup()->muzzleOffset.x, 0.6f);
  }
  EXPECT_EQ(body->GetGrenadeThrow()->GetSetup()->fireAnim, G::Anim_GrenadeShoot);
  EXPECT_EQ(body->GetGrenadeThrow()->GetSetup()->weapons[0], body->GetRightHand());

  // The four blows: animation, hand, window and reach; the pound shakes and leaves its impact.
  struct Blow {
    gmPunchCommand* punch;
    int anim;
    std::int16_t node;
    float start, end, radius;
  } blows[] = {{body->GetRightPunch(), G::Anim_MeleePunchRight, data->m_rightHandNode, 0.42f, 0.65f, 1.5f},
               {body->GetLeftPunch(), G::Anim_MeleePunchLeft, data->m_leftHandNode, 0.42f, 0.65f, 1.5f},
               {body->GetPound(), G::Anim_MeleePound, data->m_leftHandNode, 0.46f, 0.58f, 4.0f},
               {body->GetUppercut(), G::Anim_MeleeUppercut, data->m_rightHandNode, 0.30f, 0.46f, 1.75f}};
  for (const Blow& b : blows) {
    SCOPED_TRACE(b.anim);
    ASSERT_NE(b.punch, nullptr);
    const gmPunchCommand::PunchData& d = *b.punch->GetData();
    EXPECT_EQ(d.punchAnim, b.anim);
    EXPECT_EQ(d.followOnAnim, G::Anim_MeleeIdle);
    EXPECT_EQ(d.hit.strikingNode, b.node);
    EXPECT_FLOAT_EQ(d.hit.windowStart, b.start);
    EXPECT_FLOAT_EQ(d.hit.windowEnd, b.end);
    EXPECT_FLOAT_EQ(d.hit.radius, b.radius);
    EXPECT_EQ(d.meleeType, 6);
    EXPECT_FALSE(d.turnToTarget);
  }
  EXPECT_FLOAT_EQ(body->GetPound()->GetData()->hit.shakeStrength, 0.3f);
  EXPECT_EQ(body->GetPound()->GetData()->impactKind, 6);
  EXPECT_EQ(body->GetRightPunch()->GetData()->impactKind, gmPunchCommand::c_noImpact);

  auto* idle = static_cast<gmIdleCommand*>(body->GetIdleCommand());
  EXPECT_EQ(idle->GetAnimID(2), G::Anim_MeleeIdle);
  EXPECT_EQ(idle->GetAnimID(0), -1);
  const gmKnockDownCommand::KnockDownData& down = *static_cast<gmKnockDownCommand*>(body->GetKnockDownCommand())->GetData();
  EXPECT_EQ(down.knockDownAnim, -1);
  EXPECT_EQ(down.getUpFrontAnim, G::Anim_GetUpFront);
  EXPECT_EQ(down.getUpBackAnim, G::Anim_GetUpBack);
  EXPECT_EQ(down.resetAnim, G::Anim_MeleeIdle);
  const gmShadelingJump::JumpData& jump = *static_cast<gmShadelingJump*>(body->GetJumpCommand())->GetData();
  EXPECT_EQ(jump.takeOffAnim, G::Anim_JumpTakeOff);
  EXPECT_EQ(jump.landingAnim, G::Anim_JumpLand);
  EXPECT_FLOAT_EQ(jump.soundTime, 0.63f);
  EXPECT_FLOAT_EQ(static_cast<gmCommandTurn*>(body->GetTurnCommand())->Data().turnSpeed, 1.5707964f);

  // The spring's map: the two leaps off the wall and the two sideways leaps, each easing.
  const gmGuerrillaSpringStaticData& spring = *G::GetSpringData();
  EXPECT_EQ(spring.translations.size(), 4u);
  for (int type : {G::Anim_LeftLeapOffWall, G::Anim_RightLeapOffWall, G::Anim_StrafeLeft, G::Anim_StrafeRight}) {
    ASSERT_EQ(spring.translations.count(type), 1u) << type;
    EXPECT_TRUE(spring.translations.at(type).ease) << type;
  }
  EXPECT_FLOAT_EQ(spring.translations.at(G::Anim_LeftLeapOffWall).startFraction, 0.2666667f);
  EXPECT_FLOAT_EQ(spring.translations.at(G::Anim_StrafeRight).endFraction, 0.73f);
  EXPECT_EQ(G::GetGrabAndSlamData()->grabAnim, G::Anim_MeleeGrab);
  EXPECT_EQ(G::GetGrabAndSlamData()->meleeType, 6);
  EXPECT_EQ(G::GetLeapingMoveData()->rightLeapOffWallAnim, G::Anim_RightLeapOffWall);
  EXPECT_EQ(G::GetLeapingMoveData()->plainLeapAnim, G::Anim_Gallop);
}

TEST_F(GuerrillaBody, AlertItGallopsCalmItWalksAndEveryAttackIsTheThrow) {
  body->SetAlert(false);
  EXPECT_EQ(body->GetMoveCommand(), body->GetWalkMove());
  body->SetAlert(true);
  EXPECT_EQ(body->GetMoveCommand(), body->GetGallopMove());
  EXPECT_EQ(body->GetGallopMove()->GetData()->gallopAnim, G::Anim_Gallop);
  EXPECT_EQ(body->GetGallopMove()->GetData()->stopAnim, G::Anim_MeleeIdle);
  EXPECT_FLOAT_EQ(body->GetGallopMove()->GetData()->meleeDistance, 6.5f);
  EXPECT_EQ(body->GetGallopMove()->GetLeapingMove(), body->GetLeapingMove());
  EXPECT_EQ(body->GetWalkMove()->GetStaticData().anims[gmMoveBipedStaticData::Anim_Walk], G::Anim_Walk);
  body->SetAlert(false);
  EXPECT_EQ(body->GetMoveCommand(), body->GetWalkMove());
  for (int kind : {0, 1, 2, -1, 99}) EXPECT_EQ(body->GetAttackCommand(kind), body->GetGrenadeThrow()) << kind;
  EXPECT_EQ(body->GetAlertCommand(), nullptr);
  EXPECT_EQ(body->GetShieldCommand(), nullptr);
  EXPECT_EQ(body->GetDropFromSkyCommand(), nullptr);
  EXPECT_EQ(body->GetMeleeComboCommand(), nullptr);
  EXPECT_EQ(body->GetPunchCommand(), body->GetRightPunch());
  EXPECT_EQ(body->GetAnim(0), -1);
  EXPECT_EQ(body->GetMoveAnimWeight(), 0.0f);
}

TEST_F(GuerrillaBody, TheWallPoseHoldsTheLeapsLastFrameAndRollsTheRightLeapTheOtherWay) {
  // The mind without level data or a body of its own faces +x.
  const mlQuaternion facing = mlQuaternionIdentity;
  body->SetFixedPose(G::Anim_LeftLeapWall);
  const mlQuaternion left = body->GetOrientation();
  EXPECT_NEAR(left.TransformVectorX() * G::FixedPoseRotation(facing, G::Anim_LeftLeapWall).TransformVectorX(), 1.0f,
              2e-3f);
  EXPECT_TRUE(body->GetMixer()->IsPlaying(G::Anim_LeftLeapWall));
  EXPECT_NEAR(body->GetMixer()->GetTime(G::Anim_LeftLeapWall), body->GetMixer()->GetLength(G::Anim_LeftLeapWall), 1e-3f);
  body->SetFixedPose(G::Anim_RightLeapWall);
  const mlQuaternion right = body->GetOrientation();
  EXPECT_NEAR(body->GetMixer()->GetTime(G::Anim_RightLeapWall), body->GetMixer()->GetLength(G::Anim_RightLeapWall), 1e-3f);
  // Both lie along the same axis (the leap's body axis), rolled opposite ways: their other axes are reversed.
  const mlVector3D lx = left.TransformVectorX(), rx = right.TransformVectorX();
  const mlVector3D lz = left.TransformVectorZ(), rz = right.TransformVectorZ();
  EXPECT_NEAR(lx * rx, 1.0f, 2e-3f);
  EXPECT_NEAR(lz * rz, -1.0f, 2e-3f);
  // The creature's facing decides the pose's heading: laid flat, the body's up axis points the way it faced.
  const mlVector3D forward = facing.TransformVectorX();
  EXPECT_NEAR(std::fabs(lx * forward) + std::fabs(lz * forward) + std::fabs(left.TransformVectorY() * forward), 1.0f,
              2e-3f);
  // Any animation other than the right leap rolls as the left one does; another facing turns the pose with it.
  EXPECT_NEAR(G::FixedPoseRotation(facing, G::Anim_StrafeLeft).TransformVectorZ() * lz, 1.0f, 2e-3f);
  const mlQuaternion turned(mlAxis::Z, 0.7f);
  for (int pose : {G::Anim_LeftLeapWall, G::Anim_RightLeapWall}) {
    const mlQuaternion a = G::FixedPoseRotation(facing, pose), b = G::FixedPoseRotation(turned, pose);
    for (const auto& [u, v] : {std::pair{a.TransformVectorX(), b.TransformVectorX()},
                               std::pair{a.TransformVectorY(), b.TransformVectorY()},
                               std::pair{a.TransformVectorZ(), b.TransformVectorZ()}}) {
      const mlVector3D w = turned.TransformVector(u);
      EXPECT_NEAR(w * v, 1.0f, 2e-3f) << pose;
    }
  }
}

TEST(GuerrillaFacing, RidingItTurnsAFifthOfAQuarterOfTheRestOnlyBeyondTwentyFiveDegrees) {
  struct Case {
    float enemyAngle;  // of the enemy from the body's facing (+x), radians
    bool turns;
  } cases[] = {{0.0f, false}, {0.43f, false}, {-0.43f, false}, {0.44f, true}, {-0.44f, true}, {2.5f, true}, {-3.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemyAngle);
    const mlVector3D enemy(10.0f * std::cos(c.enemyAngle), 10.0f * std::sin(c.enemyAngle), 0.0f);
    const mlQuaternion next = G::FacingStep(mlQuaternionIdentity, mlVector3DZero, mlQuaternionIdentity, enemy);
    // 5 % of the way to facing it, each call; not at all within the threshold.
    EXPECT_NEAR(Heading(next), c.turns ? 0.05f * c.enemyAngle : 0.0f, 2e-3f);
  }
  // Repeated, each step closes 5 % of what is left until the enemy is within 25 degrees.
  mlQuaternion q = mlQuaternionIdentity;
  const mlVector3D enemy(0.0f, 10.0f, 0.0f);
  int steps = 0;
  for (; steps < 200 && std::fabs(1.5707964f - Heading(q)) > G::c_faceThreshold; ++steps)
    q = G::FacingStep(q, mlVector3DZero, q, enemy);
  EXPECT_EQ(steps, static_cast<int>(std::ceil(std::log(G::c_faceThreshold / 1.5707964f) / std::log(0.95f))));
  EXPECT_EQ(Heading(G::FacingStep(q, mlVector3DZero, q, enemy)), Heading(q)) << "stops within the threshold";
}

TEST_F(GuerrillaBody, ItFacesItsEnemyOnlyWhileRidingOrFlankingAndNotDuringTheGrabOrATurn) {
  // The enemy, a robot 10 to the left of the body at the origin.
  gmMorphonCreature enemy(nullptr);
  enemy.Teleport(mlVector3D(0.0f, 10.0f, 0.0f));
  mind->GetKnowledgeModel()->m_enemyInterest = &enemy;
  auto heading = [&] { return Heading(body->GetOrientation()); };
  body->StopAllCommands();
  body->Update(0.033f);
  EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "neither riding nor flanking";
  mind->SetStateFlag(gmCreatureGuerrilla::c_ridingFlag);
  body->GetGrabAndSlamCommand()->SetActive(true);
  body->Update(0.033f);
  EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "not while grabbing";
  body->GetGrabAndSlamCommand()->SetActive(false);
  body->Update(0.033f);
  EXPECT_NEAR(heading(), 0.05f * 1.5707964f, 2e-3f) << "riding";
  const float riding = heading();
  body->GetTurnCommand()->StartCommand();
  static_cast<gmCommandTurn*>(body->GetTurnCommand())->Start(mlVector3D(10, 0, 0), false, mlVector3DZero);
  body->Update(0.0f);
  EXPECT_NEAR(heading(), riding, 1e-4f) << "not while its turn runs";
  body->StopAllCommands();
  mind->ClearStateFlag(gmCreatureGuerrilla::c_ridingFlag);
  body->Update(0.033f);
  EXPECT_NEAR(heading(), riding, 1e-4f) << "no longer riding";
  mind->SetCurrentGoal(gmCreatureGuerrilla::c_flankingWaitGoal, nullptr, false);
  body->Update(0.033f);
  EXPECT_GT(heading(), riding + 0.03f) << "waiting to flank";
}

TEST_F(GuerrillaBody, OnlyASpringLeapJumpOrKnockDownIsUninterruptible) {
  EXPECT_FALSE(body->PerformingUninteruptableCommand());
  body->GetLeapingMove()->GrabPoints().emplace_back(mlVector3D(6, 0, 0), mlQuaternionIdentity, 0);
  body->GetLeapingMove()->Start(false);
  EXPECT_TRUE(body->PerformingUninteruptableCommand());
  body->StopAllCommands();
  body->GetGrabAndSlamCommand()->SetActive(true);
  EXPECT_FALSE(body->PerformingUninteruptableCommand()) << "the grab is not";
  body->StopAllCommands();
  ASSERT_TRUE(body->GetSpring()->Start(mlVector3D(6, 0, 0), mlQuaternionIdentity, G::Anim_StrafeLeft));
  EXPECT_TRUE(body->PerformingUninteruptableCommand());
}

TEST_F(GuerrillaBody, TheSpringTravelsStraightOverItsStretchOfTheLeapAndEndsExactlyOnItsTarget) {
  gmGuerrillaSpring& spring = *body->GetSpring();
  EXPECT_FALSE(spring.Start(mlVector3D(6, 0, 0), mlQuaternionIdentity, G::Anim_Gallop)) << "no entry for it";
  EXPECT_FALSE(spring.IsActive());
  const float length = body->GetMixer()->GetLength(G::Anim_StrafeRight);
  ASSERT_GT(length, 0.5f);
  const mlVector3D target(0.0f, -6.0f, 0.5f);
  const mlQuaternion heading(mlAxis::Z, 1.2f);
  ASSERT_TRUE(spring.Start(target, heading, G::Anim_StrafeRight));
  EXPECT_EQ(body->GetGroundMode(), 0) << "free of the ground while it leaps";
  EXPECT_TRUE(body->GetMixer()->IsPlaying(G::Anim_StrafeRight));
  // Before the stretch it stands; within it, on the line from start to target; the turn eases in.
  const float dt = 0.02f;
  float t = 0.0f;
  while (t + dt < 0.40f * length) {
    spring.Update(dt);
    t += dt;
  }
  EXPECT_NEAR(body->GetPosition().y, 0.0f, 1e-4f);
  while (t + dt < 0.575f * length) {
    spring.Update(dt);
    t += dt;
  }
  const float travel = gmGuerrillaSpring::TravelParameter({0.42f, 0.73f, true}, t / length);
  ASSERT_GT(travel, 0.2f);
  ASSERT_LT(travel, 0.8f);
  EXPECT_NEAR(body->GetPosition().y, -6.0f * travel, 1e-3f);
  EXPECT_NEAR(body->GetPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Heading(body->GetOrientation()), 1.2f * std::sqrt(travel), 2e-3f) << "eased by the square root";
  while (spring.IsActive() && t < 2.0f * length) {
    spring.Update(dt);
    t += dt;
  }
  EXPECT_FALSE(spring.IsActive());
  EXPECT_GT(t, length);
  EXPECT_EQ(body->GetPosition().x, target.x);
  EXPECT_EQ(body->GetPosition().y, target.y);
  EXPECT_EQ(body->GetPosition().z, target.z);
  EXPECT_NEAR(Heading(body->GetOrientation()), 1.2f, 1e-3f);
  EXPECT_EQ(body->GetGroundMode(), 1);
}

TEST(GuerrillaSpring, TheTravelParameterIsClampedToItsStretch) {
  const gmGuerrillaSpringStaticData::Translation t{0.42f, 0.73f, false};
  struct Case {
    float fraction, travel;
  } cases[] = {{0.0f, 0.0f}, {0.42f, 0.0f}, {0.575f, 0.5f}, {0.73f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(gmGuerrillaSpring::TravelParameter(t, c.fraction), c.travel, 1e-5f) << c.fraction;
  EXPECT_FLOAT_EQ(gmGuerrillaSpring::TurnParameter(t, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(gmGuerrillaSpring::TurnParameter({0.42f, 0.73f, true}, 0.25f), 0.5f);
  // A stretch of no length jumps at its end.
  const gmGuerrillaSpringStaticData::Translation step{0.5f, 0.5f, false};
  EXPECT_EQ(gmGuerrillaSpring::TravelParameter(step, 0.49f), 0.0f);
  EXPECT_EQ(gmGuerrillaSpring::TravelParameter(step, 0.5f), 1.0f);
}

}  // namespace guerrillaFigureTest
