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
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/ai/commands/GM_GrenadeThrow.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/enemies/commands/GM_MeleeDamage.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/ai/commands/GM_GuerrillaMeleeUp.h"
#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"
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
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/support/TS_RobotFigures.h"
#include "tests/game/enemies/TS_SoldierFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace guerrillaFigureTest {

using G = gmActorGuerrilla;

// The angle about Z of the turned X axis, in radians from -π to π. A half turn can come out with
// either sign, so tests near it compare the absolute value.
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
  // A fatal assertion inside a helper returns from that helper alone. The wrapper makes it end the
  // test too, so the loop below does not run on a half-filled set.
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  EXPECT_GE(attached.size(), 14u);
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;
  ASSERT_NO_FATAL_FAILURE(ExpectDismembermentNodes());
  // The number is the ragdoll's body type, the same 3 that Victim gives its controller.
  ExpectRagdollNodes(3);
}

TEST_F(GuerrillaFigure, EveryRowOfTheTableIsAClipOfTheSetWithTheTablesPlayback) {
  // A row's index in the table is also the animation's ID in the mixer, so the order of the table
  // and the Anim_ constants have to stay in step.
  for (int row = 0; row < G::Anim_Count; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << G::c_animTable[row].name;
    EXPECT_EQ(mixer.GetPlaybackType(row), G::c_animTable[row].playbackType) << G::c_animTable[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.1f) << G::c_animTable[row].name;
  }
  ExpectLoopingRows({G::Anim_Gallop, G::Anim_Walk, G::Anim_MeleeIdle});
  // Played once and rewound: the stand, the leaps off the wall, the climb down, the grab, the search, the front hit.
  for (int row : {2, 4, 6, 12, 13, 23, 24}) EXPECT_EQ(G::c_animTable[row].playbackType, anAnimationPlaybackType_Once) << row;
  // One bit for each row: 26 rows give (1 << 26) - 1 = 67108863. The 64-bit one keeps the shift
  // valid should the table grow past 31 rows.
  EXPECT_EQ(G::c_supportedAnims, (1ull << G::Anim_Count) - 1);
}

// A body on the figure, placed at the origin facing +x for a guerrilla mind made without level data.
class GuerrillaBody : public GuerrillaFigure {
 protected:
  void SetUp() override {
    GuerrillaFigure::SetUp();
    // Returning leaves this SetUp alone, and the test framework still runs TearDown, where the
    // body is then null. That is why TearDown tests the pointers.
    if (IsSkipped() || HasFatalFailure()) return;
    // The order counts: the class's shared data first, then the body, then the mind, because
    // Initialise takes the finished mind.
    G::StaticStartup();
    body = std::make_unique<G>();
    body->Startup();
    mind = std::make_unique<gmCreatureGuerrilla>(nullptr);
    body->Initialise(mlVector3DZero, mlQuaternionIdentity, mind.get());
  }
  void TearDown() override {
    // Both bodies are uninitialised while both minds still exist, since each was initialised with
    // a pointer to its mind. Each body is then destroyed before its mind, and the shared data goes
    // last.
    if (body != nullptr) body->Uninitialise();
    if (victim != nullptr) victim->Uninitialise();
    body.reset();
    mind.reset();
    victim.reset();
    victimMind.reset();
    G::StaticShutdown();
  }
  // A second body on the figure, `at` before the first, facing it, its model carrying the ragdoll's controller;
  // limp (its ragdoll playing) when asked.
  G& Victim(const mlVector3D& at, bool limp) {
    victim = std::make_unique<G>();
    victim->Startup();
    victimMind = std::make_unique<DamageTaker>();
    // Half a turn about Z points the victim along -x. With `at` on the +x side, as in the tests,
    // it looks back at the first body at the origin.
    victim->Initialise(at, mlQuaternion(mlAxis::Z, 3.1415927f), victimMind.get());
    victim->StopAllCommands();
    // The controller is added when the model has none yet, so that a model which already carries
    // one does not get a second.
    if (VictimRagdoll() == nullptr) gmRagDollManager::ApplySource(victim->GetAnimationActor());
    if (limp) {
      ragdolls.Startup();
      gmAnimationControllerRagdoll* controller = VictimRagdoll();
      // The type and both actors are given before the controller plays, so it has a body to make
      // limp when it starts. The tests then find its ragdoll through GetRagDoll, which is null for
      // a victim that is not limp.
      controller->SetRagDollType(3);
      controller->SetRagDollActor(victim->GetAnimationActor());
      controller->SetRagDollSecondActor(victim->GetAnimationActor());
      controller->SetPlaying(true);
    }
    return *victim;
  }
  // A null result means that the model has no ragdoll controller; Victim uses that to decide
  // whether to add one.
  gmAnimationControllerRagdoll* VictimRagdoll() const {
    return dynamic_cast<gmAnimationControllerRagdoll*>(victim->GetAnimationActor()->GetController(qorString("ragdoll")));
  }
  // Updates the body (its clips, then its active command) a frame at a time until `done` or `frames` have passed;
  // the frames run.
  template <typename Done>
  int Run(Done done, int frames, float dt = 1.0f / 30.0f) {
    // The condition is tested before each update, so one that already holds runs no frame and
    // returns 0. A return equal to `frames` normally means that time ran out, so callers either
    // compare the count or check the state afterwards.
    int n = 0;
    while (n < frames && !done()) {
      body->Update(dt);
      ++n;
    }
    return n;
  }
  // A guerrilla's mind that keeps the damage it takes.
  struct DamageTaker : gmCreatureGuerrilla {
    DamageTaker() : gmCreatureGuerrilla(nullptr) {}
    // The base is not called: damage is noted in order and has no further effect, so a test can
    // count the blows and the victim's state stays as it was.
    void TakeDamage(const gmDamageDetails& damage) override { taken.push_back(damage); }
    std::vector<gmDamageDetails> taken;
  };
  // The archive and the ragdoll manager are declared ahead of the bodies, so they are destroyed
  // after them even if TearDown left something behind.
  gmModelArchive archive;
  gmRagDollManager ragdolls;
  std::unique_ptr<G> body;
  std::unique_ptr<gmCreatureGuerrilla> mind;
  std::unique_ptr<G> victim;
  std::unique_ptr<DamageTaker> victimMind;
};

TEST_F(GuerrillaBody, ItsDataAndCommandsCarryTheirSettings) {
  ASSERT_NE(body->GetMixer(), nullptr);
  const gmActorGuerillaStaticData* data = G::GetSetupData();
  ASSERT_NE(data, nullptr);
  // The indices can be compared because the body's data and the fixture's actor come from the same
  // figure.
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
  // The cast gives null for a controller of another class, so the assertion below checks the class
  // as well as the name.
  auto* controller = dynamic_cast<gmAnimationControllerRagdoll*>(prototypeActor->GetController(ragdoll));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetRagDollPool(), 1);

  // The two steering records, patrol and gallop.
  EXPECT_FLOAT_EQ(G::GetPatrolSteering()->maxSpeed, 3.113f);
  // 0.7853982 is π/4, an eighth of a turn.
  EXPECT_FLOAT_EQ(G::GetPatrolSteering()->maxTurnRate, 0.7853982f);
  EXPECT_FLOAT_EQ(G::GetGallopSteering()->maxSpeed, 22.5f);
  EXPECT_FLOAT_EQ(G::GetGallopSteering()->maxAcceleration, 100.0f);
  EXPECT_FLOAT_EQ(G::GetGallopSteering()->maxTurnAcceleration, 180.0f);

  // Both hands throw the guerrilla's grenade from their own node, and the throw fires both.
  for (const auto& [hand, node] : {std::pair{body->GetLeftHand(), data->m_leftHandNode},
                                   std::pair{body->GetRightHand(), data->m_rightHandNode}}) {
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetSetup()->weaponType, gmWeaponTypes::WeaponType_GrenadeGuerrilla);
    EXPECT_EQ(hand->GetSetup()->muzzleNodeIndex, node);
    EXPECT_EQ(hand->GetSetup()->aimMode, 2);
    EXPECT_FLOAT_EQ(hand->GetSetup()->muzzleOffset.x, 0.6f);
  }
  EXPECT_EQ(body->GetGrenadeThrow()->GetStaticData().animation, G::Anim_GrenadeShoot);
  EXPECT_EQ(body->GetGrenadeThrow()->GetStaticData().voice, 0);
  EXPECT_EQ(body->GetGrenadeThrow()->GetLeftWeapon(), body->GetLeftHand());
  EXPECT_EQ(body->GetGrenadeThrow()->GetRightWeapon(), body->GetRightHand());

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
    // The same melee type as the grab's; the slam test below passes it to gmMeleeDamage to get the
    // damage it expects.
    EXPECT_EQ(d.meleeType, 6);
    EXPECT_FALSE(d.turnToTarget);
  }
  EXPECT_FLOAT_EQ(body->GetPound()->GetData()->hit.shakeStrength, 0.3f);
  EXPECT_EQ(body->GetPound()->GetData()->impactKind, 6);
  EXPECT_EQ(body->GetRightPunch()->GetData()->impactKind, gmPunchCommand::c_noImpact);

  // The getters return the general command type. These static casts check nothing at run time, so
  // they have to be changed together with the class of command the body makes.
  auto* idle = static_cast<gmIdleCommand*>(body->GetIdleCommand());
  EXPECT_EQ(idle->GetAnimID(2), G::Anim_MeleeIdle);
  // The table's rows start at 0, so -1 can stand for "no animation", here and in the knock-down
  // data below.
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
  // π/2, a quarter turn.
  EXPECT_FLOAT_EQ(static_cast<gmCommandTurn*>(body->GetTurnCommand())->Data().turnSpeed, 1.5707964f);

  // The spring's map: the two leaps off the wall and the two sideways leaps, each easing.
  const gmGuerrillaSpringStaticData& spring = *G::GetSpringData();
  // Four entries in all, together with one found for each of the four leaps below, means that
  // there is no entry for another animation. The spring test relies on it when it expects a start
  // with the gallop to be refused.
  EXPECT_EQ(spring.translationPairs.size(), 4u);
  for (int type : {G::Anim_LeftLeapOffWall, G::Anim_RightLeapOffWall, G::Anim_StrafeLeft, G::Anim_StrafeRight}) {
    // A fatal check, because at() on the next line throws for a missing key.
    ASSERT_EQ(spring.translationPairs.count(type), 1u) << type;
    EXPECT_TRUE(spring.translationPairs.at(type).squareRootRotation) << type;
  }
  EXPECT_FLOAT_EQ(spring.translationPairs.at(G::Anim_LeftLeapOffWall).startFraction, 0.2666667f);
  EXPECT_FLOAT_EQ(spring.translationPairs.at(G::Anim_StrafeRight).endFraction, 0.73f);
  EXPECT_EQ(G::GetGrabAndSlamData()->grabAnim, G::Anim_MeleeGrab);
  EXPECT_EQ(G::GetGrabAndSlamData()->recoverAnim, G::Anim_MeleeIdle);
  EXPECT_EQ(G::GetGrabAndSlamData()->voice, 0);
  EXPECT_EQ(G::GetGrabAndSlamData()->meleeType, 6);
  ASSERT_NE(body->GetGrabAndSlamCommand()->GetLeftHand(), nullptr);
  EXPECT_NE(body->GetGrabAndSlamCommand()->GetLeftHand(), body->GetGrabAndSlamCommand()->GetRightHand());
  // The throw and the grab use the same two hand nodes. The GuerrillaThrow fixture counts on this
  // when it builds its throw with the hands of the grab command.
  EXPECT_EQ(body->GetGrenadeThrow()->GetLeftHand(), body->GetGrabAndSlamCommand()->GetLeftHand());
  EXPECT_EQ(body->GetGrenadeThrow()->GetRightHand(), body->GetGrabAndSlamCommand()->GetRightHand());
  EXPECT_EQ(body->GetMeleeUpCommand()->GetData()->anim, G::Anim_MeleeUp);
  EXPECT_EQ(body->GetMeleeUpCommand()->GetData()->voice, 0);
  EXPECT_EQ(G::GetLeapingMoveData()->rightLeapOffWallAnim, G::Anim_RightLeapOffWall);
  EXPECT_EQ(G::GetLeapingMoveData()->plainLeapAnim, G::Anim_Gallop);
}

TEST_F(GuerrillaBody, AlertItGallopsCalmItWalksAndEveryAttackIsTheThrow) {
  body->SetAlert(false);
  // SetAlert chooses which of two existing move commands GetMoveCommand returns. Switching back
  // and forth has to give the same objects again, not new ones.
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
  // The kind does not matter, not even a negative one or one beyond any list, so the getter must
  // not use it as an index.
  for (int kind : {0, 1, 2, -1, 99}) EXPECT_EQ(body->GetAttackCommand(kind), body->GetGrenadeThrow()) << kind;
  // This body has none of the next four commands and says so with null; a caller has to test the
  // result before it uses it.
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
  // The product of two vectors is their dot product. For unit vectors 1 means the same direction,
  // and the tolerance of 0.002 allows an angle of about 3.6 degrees.
  EXPECT_NEAR(left.TransformVectorX() * G::FixedPoseRotation(facing, G::Anim_LeftLeapWall).TransformVectorX(), 1.0f,
              2e-3f);
  EXPECT_TRUE(body->GetMixer()->IsPlaying(G::Anim_LeftLeapWall));
  // The time standing at the clip's full length is what holds its last frame.
  EXPECT_NEAR(body->GetMixer()->GetTime(G::Anim_LeftLeapWall), body->GetMixer()->GetLength(G::Anim_LeftLeapWall), 1e-3f);
  // The second pose is set straight over the first. It has to come from the creature's facing and
  // not from the orientation the left pose left behind, or the comparison below would fail.
  body->SetFixedPose(G::Anim_RightLeapWall);
  const mlQuaternion right = body->GetOrientation();
  EXPECT_NEAR(body->GetMixer()->GetTime(G::Anim_RightLeapWall), body->GetMixer()->GetLength(G::Anim_RightLeapWall), 1e-3f);
  // Both lie along the same axis (the leap's body axis), rolled opposite ways: their other axes are reversed.
  const mlVector3D lx = left.TransformVectorX(), rx = right.TransformVectorX();
  const mlVector3D lz = left.TransformVectorZ(), rz = right.TransformVectorZ();
  // With X shared and Z reversed, Y must be reversed too, so the two poses are exactly half a turn
  // apart about X.
  EXPECT_NEAR(lx * rx, 1.0f, 2e-3f);
  EXPECT_NEAR(lz * rz, -1.0f, 2e-3f);
  // The creature's facing decides the pose's heading: laid flat, the body's up axis points the way it faced.
  const mlVector3D forward = facing.TransformVectorX();
  // For a unit vector the absolute parts along three perpendicular axes add up to 1 only when it
  // lies along one of them. Halfway between two axes they would give about 1.41. The check
  // therefore accepts whichever body axis points forward.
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
      // Turning each axis of the unturned pose by the new facing must give the same axis of the
      // turned pose. All three are compared, so a pose with the right direction but a wrong roll
      // fails as well.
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
  // The threshold of 25 degrees is 0.4363 radians, so 0.43 (24.6 degrees) stays and 0.44 (25.2
  // degrees) turns. The step is 0.2 x 0.25 = 0.05 of the angle, with its sign: 2.5 gives 0.125 and
  // -3.0 gives -0.15.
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
  // After n steps 90 x 0.95^n degrees are left. 24 steps leave about 26.3 and 25 leave just under
  // 25, so the logarithms give 24.97, rounded up to 25.
  EXPECT_EQ(steps, static_cast<int>(std::ceil(std::log(G::c_faceThreshold / 1.5707964f) / std::log(0.95f))));
  // Compared for equality, not nearness: within the threshold the step must hand back the heading
  // untouched, or a body at rest would creep.
  EXPECT_EQ(Heading(G::FacingStep(q, mlVector3DZero, q, enemy)), Heading(q)) << "stops within the threshold";
}

TEST_F(GuerrillaBody, ItFacesItsEnemyOnlyWhileRidingOrFlankingAndNotDuringTheGrabOrATurn) {
  // The enemy, a robot 10 to the left of the body at the origin.
  gmMorphonCreature enemy(nullptr);
  enemy.Teleport(mlVector3D(0.0f, 10.0f, 0.0f));
  mind->GetKnowledgeModel()->m_enemyInterest = &enemy;
  auto heading = [&] { return Heading(body->GetOrientation()); };
  // With no command running, a change of heading in the next update can come from the facing step
  // alone.
  body->StopAllCommands();
  body->Update(0.033f);
  EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "neither riding nor flanking";
  mind->SetStateFlag(gmCreatureGuerrilla::c_ridingFlag);
  // The victim need not be limp here. The grab has only to be active during the next update, and
  // it is stopped before its hands would reach.
  ASSERT_TRUE(body->GetGrabAndSlamCommand()->Start(&Victim(mlVector3D(1.5f, 0.0f, 0.0f), false)));
  body->Update(0.033f);
  ASSERT_TRUE(body->GetGrabAndSlamCommand()->IsActive());
  EXPECT_NEAR(heading(), 0.0f, 1e-4f) << "not while grabbing";
  body->GetGrabAndSlamCommand()->SnapStop();
  body->Update(0.033f);
  // Five percent of the quarter turn to the enemy, about 0.0785 radians or 4.5 degrees, made in
  // the first update after the grab has ended.
  EXPECT_NEAR(heading(), 0.05f * 1.5707964f, 2e-3f) << "riding";
  const float riding = heading();
  body->GetTurnCommand()->StartCommand();
  static_cast<gmCommandTurn*>(body->GetTurnCommand())->Start(mlVector3D(10, 0, 0), false, mlVector3DZero);
  // No time passes, so the turn command itself cannot move the heading. The facing step is made
  // per call and not per second, so it would still show here if the running turn did not hold it
  // back.
  body->Update(0.0f);
  EXPECT_NEAR(heading(), riding, 1e-4f) << "not while its turn runs";
  body->StopAllCommands();
  mind->ClearStateFlag(gmCreatureGuerrilla::c_ridingFlag);
  body->Update(0.033f);
  EXPECT_NEAR(heading(), riding, 1e-4f) << "no longer riding";
  mind->SetCurrentGoal(gmCreatureGuerrilla::c_flankingWaitGoal, nullptr, false);
  body->Update(0.033f);
  // About 85.5 degrees are left, and five percent of that is about 0.075 radians, so the limit of
  // 0.03 leaves room while still ruling out no step at all.
  EXPECT_GT(heading(), riding + 0.03f) << "waiting to flank";
}

TEST_F(GuerrillaBody, OnlyASpringLeapJumpOrKnockDownIsUninterruptible) {
  EXPECT_FALSE(body->PerformingUninteruptableCommand());
  // The leaping move works from its list of grab points, so the test gives it one, 6 ahead of the
  // body, before starting it.
  body->GetLeapingMove()->GrabPoints().emplace_back(mlVector3D(6, 0, 0), mlQuaternionIdentity, 0);
  body->GetLeapingMove()->Start(false);
  EXPECT_TRUE(body->PerformingUninteruptableCommand());
  // Each command is stopped before the next is started, so that each answer belongs to one
  // command.
  body->StopAllCommands();
  ASSERT_TRUE(body->GetGrabAndSlamCommand()->Start(&Victim(mlVector3D(1.5f, 0.0f, 0.0f), false)));
  EXPECT_FALSE(body->PerformingUninteruptableCommand()) << "the grab is not";
  body->StopAllCommands();
  ASSERT_TRUE(body->GetSpring()->Start(mlVector3D(6, 0, 0), mlQuaternionIdentity, G::Anim_StrafeLeft));
  EXPECT_TRUE(body->PerformingUninteruptableCommand());
}

TEST_F(GuerrillaBody, TheSpringTravelsStraightOverItsStretchOfTheLeapTurningAheadAndEndsExactlyOnItsTarget) {
  gmGuerrillaSpring& spring = *body->GetSpring();
  // A leap without a stretch in the spring's data has nothing to say when to travel, so Start
  // refuses it and leaves the command inactive.
  EXPECT_FALSE(spring.Start(mlVector3D(6, 0, 0), mlQuaternionIdentity, G::Anim_Gallop)) << "no entry for it";
  EXPECT_FALSE(spring.IsActive());
  struct Case {
    int animation;
    float from, to;  // the stretch of the clip over which it travels
  } cases[] = {{G::Anim_StrafeLeft, 0.42f, 0.73f}, {G::Anim_StrafeRight, 0.42f, 0.73f},
               {G::Anim_RightLeapOffWall, 0.266667f, 0.466667f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    // The case before ended on its target with the heading 1.2, and the checks assume a start at
    // the origin facing +x.
    body->StopAllCommands();
    body->SetPosition(mlVector3DZero);
    body->SetOrientation(mlQuaternionIdentity);
    const float length = body->GetMixer()->GetLength(c.animation);
    ASSERT_GT(length, 0.5f);
    const mlVector3D target(0.0f, -6.0f, 0.5f);
    const mlQuaternion heading(mlAxis::Z, 1.2f);
    ASSERT_TRUE(spring.Start(target, heading, c.animation));
    EXPECT_EQ(body->GetGroundMode(), 0) << "free of the ground while it leaps";
    EXPECT_TRUE(body->GetMixer()->IsPlaying(c.animation));
    int before = 0, within = 0, after = 0;
    float t = 0.0f;
    const float dt = 1.0f / 30.0f;
    // The second condition ends the loop if the spring never finishes; the checks on t after the
    // loop then fail instead of the test hanging.
    while (spring.IsActive() && t < 2.0f * length) {
      body->Update(dt);
      t += dt;
      // On the frame it ends the spring has already put the body on its target, which the exact
      // checks after the loop cover.
      if (!spring.IsActive()) break;
      const float p = body->GetMixer()->GetPercent(c.animation);
      const mlVector3D at = body->GetPosition();
      if (p <= c.from) {
        ++before;
        EXPECT_NEAR(at.y, 0.0f, 1e-4f) << "at its start until " << c.from << ", p " << p;
        EXPECT_NEAR(Heading(body->GetOrientation()), 0.0f, 1e-3f);
      } else if (p >= c.to) {
        ++after;
        EXPECT_NEAR(at.y, target.y, 1e-4f) << "at the target from " << c.to << ", p " << p;
        EXPECT_NEAR(at.z, target.z, 1e-4f);
        EXPECT_NEAR(Heading(body->GetOrientation()), 1.2f, 1e-3f);
      } else {
        ++within;
        // For a strafe at p = 0.5 this is 0.08 / 0.31, about 0.258. The body is then at y = -1.55,
        // while its heading is already 1.2 x 0.508 = 0.61, about half of the turn.
        const float travel = (p - c.from) / (c.to - c.from);
        EXPECT_NEAR(at.y, target.y * travel, 1e-3f) << p;
        EXPECT_NEAR(at.x, 0.0f, 1e-4f) << "on the straight line";
        EXPECT_NEAR(Heading(body->GetOrientation()), 1.2f * std::sqrt(travel), 2e-3f) << "the square root: ahead";
      }
    }
    // These counts make sure that the loop really saw frames in all three parts of the clip.
    // Otherwise a branch that was never entered would pass unnoticed.
    EXPECT_GT(before, 2);
    EXPECT_GT(within, 2);
    EXPECT_GT(after, 2);
    EXPECT_FALSE(spring.IsActive());
    EXPECT_GT(t, length);
    // The spring lasts as long as its clip, so it stops within the first two frames after the
    // clip's length.
    EXPECT_LT(t, length + 2.0f * dt);
    // Equality is meant: the end must set the target itself, because the last interpolated
    // position could miss it by a rounding error.
    EXPECT_EQ(body->GetPosition().x, target.x);
    EXPECT_EQ(body->GetPosition().y, target.y);
    EXPECT_EQ(body->GetPosition().z, target.z);
    EXPECT_NEAR(Heading(body->GetOrientation()), 1.2f, 1e-3f);
    EXPECT_EQ(body->GetGroundMode(), 1) << "back on the ground";
  }
}

TEST_F(GuerrillaBody, ASpringStartedWhileOneRunsLeapsAgainFromWhereTheBodyIs) {
  gmGuerrillaSpring& spring = *body->GetSpring();
  ASSERT_TRUE(spring.Start(mlVector3D(0, 10, 0), mlQuaternionIdentity, G::Anim_StrafeLeft));
  const float length = body->GetMixer()->GetLength(G::Anim_StrafeLeft);
  // At 0.6 of the clip the travel is 0.18 / 0.31 = 0.58 of the way, near y = 5.8, well inside the
  // limits of 1 and 9 checked below.
  Run([&] { return body->GetMixer()->GetPercent(G::Anim_StrafeLeft) > 0.6f; }, 100);
  const mlVector3D midway = body->GetPosition();
  ASSERT_GT(midway.y, 1.0f);
  ASSERT_LT(midway.y, 9.0f);
  // The new target keeps the present y, so y must not change any more. A leap that still used its
  // first start would jump back towards y = 0 on the next frame.
  ASSERT_TRUE(spring.Start(mlVector3D(-8, midway.y, 0), mlQuaternionIdentity, G::Anim_StrafeRight));
  EXPECT_EQ(spring.GetElapsed(), 0.0f);
  body->Update(1.0f / 30.0f);
  EXPECT_NEAR(body->GetPosition().y, midway.y, 1e-4f) << "from where it was, not from its first start";
  EXPECT_NEAR(body->GetPosition().x, 0.0f, 1e-4f);
  // Three clip lengths at 30 frames a second bound the wait.
  Run([&] { return !spring.IsActive(); }, static_cast<int>(3.0f * length * 30.0f));
  EXPECT_EQ(body->GetPosition().x, -8.0f);
}

TEST(GuerrillaSpring, TheTravelParameterIsClampedToItsStretch) {
  const gmGuerrillaSpringStaticData::TranslationPair t{0.42f, 0.73f, false};
  struct Case {
    float fraction, travel;
  } cases[] = {{0.0f, 0.0f}, {0.42f, 0.0f}, {0.575f, 0.5f}, {0.73f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}};
  // 0.575 lies halfway through the stretch: 0.155 / 0.31 = 0.5. Fractions before it or after it,
  // even a negative one, are held at 0 and 1, so the body cannot move backwards or past its
  // target.
  for (const Case& c : cases) EXPECT_NEAR(gmGuerrillaSpring::TravelParameter(t, c.fraction), c.travel, 1e-5f) << c.fraction;
  EXPECT_FLOAT_EQ(gmGuerrillaSpring::TurnParameter(t, 0.25f), 0.25f);
  // With the flag set the turn takes the square root of the travel, here of 0.25. It is ahead all
  // the way but meets the travel at 0 and 1, so both end together.
  EXPECT_FLOAT_EQ(gmGuerrillaSpring::TurnParameter({0.42f, 0.73f, true}, 0.25f), 0.5f);
  // A stretch of no length jumps at its end.
  const gmGuerrillaSpringStaticData::TranslationPair step{0.5f, 0.5f, false};
  // Start and end are equal here, so dividing by their difference would be a division by zero. The
  // value has to come from the comparison with the end alone.
  EXPECT_EQ(gmGuerrillaSpring::TravelParameter(step, 0.49f), 0.0f);
  EXPECT_EQ(gmGuerrillaSpring::TravelParameter(step, 0.5f), 1.0f);
}

// The grab and slam on a limp soldier before the body: the phases by the grab's play fraction, the two joints
// held in the hands, the single slam's damage and the recover clip's cut-in.
TEST_F(GuerrillaBody, TheGrabHoldsALimpVictimByTwoJointsAndSlamsItOnceOnTheFramePastItsSlamPoint) {
  G& target = Victim(mlVector3D(1.5f, 0.0f, 0.0f), true);
  gmRagDoll* doll = VictimRagdoll()->GetRagDoll();
  ASSERT_NE(doll, nullptr) << "limp before the grab";
  gmMeleeGrabAndSlamCommand& grab = *body->GetGrabAndSlamCommand();
  // Kept from before the grab, because the last check compares the state after the slam with it.
  const std::uint64_t state = victimMind->GetStateFlags();
  ASSERT_TRUE(grab.Start(&target));
  EXPECT_TRUE(grab.IsActive());
  EXPECT_FALSE(grab.IsMoving());
  EXPECT_EQ(grab.GetTarget(), &target);
  gmAnimationMixer& mixer = *body->GetMixer();
  const anAnimationActor& own = *body->GetAnimationActor();
  int reaching = 0, holding = 0, recovering = 0;
  // The fraction of the frame before, which shows that a change of phase came on the very first
  // frame past its limit.
  float previous = 0.0f;
  for (int frame = 0; frame < 200 && grab.IsActive(); ++frame) {
    // Counted before the update, so that a new entry can be assigned to this one frame.
    const std::size_t blows = victimMind->taken.size();
    body->Update(1.0f / 30.0f);
    const float p = mixer.GetPercent(G::Anim_MeleeGrab);
    // Phase 1 reaches until 0.16 of the clip, phase 2 holds until 0.72 and phase 3 recovers. The
    // joints are fixed in phase 2 alone, so each branch checks both the fraction and the joints.
    switch (grab.GetPhase()) {
      case 1:
        ++reaching;
        EXPECT_LE(p, 0.16f);
        EXPECT_FALSE(doll->IsAnyJointFixed());
        break;
      case 2: {
        ++holding;
        EXPECT_GT(p, 0.16f);
        EXPECT_LE(p, 0.72f);
        EXPECT_TRUE(doll->IsAnyJointFixed());
        // Read after the update, so the hands are where this frame's animation put them. Had the
        // joints been pinned to last frame's hands, they would miss by more than the
        // millimetre-sized tolerance.
        const mlVector3D left = own.GetWorldSpacePosition(grab.GetLeftHand());
        const mlVector3D right = own.GetWorldSpacePosition(grab.GetRightHand());
        EXPECT_NEAR((doll->GetJointPosition(8) - left).Magnitude(), 0.0f, 1e-3f) << "joint 8 in the left hand";
        EXPECT_NEAR((doll->GetJointPosition(0) - right).Magnitude(), 0.0f, 1e-3f) << "joint 0 in the right hand";
        EXPECT_TRUE(victimMind->taken.empty());
        break;
      }
      case 3:
        // The counter is raised inside the test, so the first frame of phase 3 takes the branch
        // that expects the one blow, and later frames take the other.
        if (recovering++ == 0) {
          EXPECT_GT(p, 0.72f);
          EXPECT_LE(previous, 0.72f) << "the first frame past 0.72";
          EXPECT_EQ(victimMind->taken.size(), blows + 1);
          EXPECT_FALSE(doll->IsAnyJointFixed()) << "let go";
        } else {
          EXPECT_EQ(victimMind->taken.size(), blows) << "damage once";
        }
        break;
      default:
        break;
    }
    previous = p;
  }
  EXPECT_FALSE(grab.IsActive());
  EXPECT_GT(reaching, 1);
  EXPECT_GT(holding, 3);
  EXPECT_GT(recovering, 3);
  ASSERT_EQ(victimMind->taken.size(), 1u);
  const gmDamageDetails& slam = victimMind->taken[0];
  EXPECT_EQ(slam.attacker, mind.get());
  EXPECT_EQ(slam.hitType, 0x4000);
  EXPECT_EQ(slam.weaponType, -1);
  // The amount comes from the table function with the grab's melee type 6, so a change to the
  // table does not break this test.
  EXPECT_EQ(slam.amount, gmMeleeDamage(6, 0));
  EXPECT_EQ(slam.direction.x, 0.0f);
  EXPECT_EQ(slam.direction.z, -1.0f) << "straight down";
  EXPECT_EQ(slam.position.x, 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(G::Anim_MeleeIdle)) << "the recover clip cut in";
  EXPECT_NEAR(mixer.GetWeight(G::Anim_MeleeIdle), 1.0f, 1e-4f) << "at once, no fade";
  EXPECT_EQ(victimMind->GetStateFlags(), state) << "a soldier keeps its state";
}

TEST_F(GuerrillaBody, AGrabOnAVictimThatIsNotLimpLetsGoAtItsReachAndDealsNothing) {
  G& target = Victim(mlVector3D(1.5f, 0.0f, 0.0f), false);
  gmMeleeGrabAndSlamCommand& grab = *body->GetGrabAndSlamCommand();
  ASSERT_TRUE(grab.Start(&target));
  // The limit of 200 frames doubles as the sign of failure: a smaller count means that the grab
  // ended by itself.
  const int frames = Run([&] { return !grab.IsActive(); }, 200);
  EXPECT_LT(frames, 200);
  EXPECT_GT(body->GetMixer()->GetPercent(G::Anim_MeleeGrab), 0.16f);
  EXPECT_LT(body->GetMixer()->GetPercent(G::Anim_MeleeGrab), 0.3f) << "ended as the hands reached";
  // The phase stays at the reach. Without a ragdoll there are no joints to hold, so the command
  // ends before the hold and the slam.
  EXPECT_EQ(grab.GetPhase(), 1);
  EXPECT_EQ(VictimRagdoll()->GetRagDoll(), nullptr);
  EXPECT_TRUE(victimMind->taken.empty());
}

TEST_F(GuerrillaBody, AGrabOfNothingLimpableOrInAnUnknownPhaseIsFatal) {
  gmMeleeGrabAndSlamCommand& grab = *body->GetGrabAndSlamCommand();
  // The exit happens in a child process, so the command here is untouched and can be started
  // properly on the next line.
  EXPECT_EXIT(grab.Start(nullptr), ::testing::ExitedWithCode(1), "Generic fatal error");
  ASSERT_TRUE(grab.Start(&Victim(mlVector3D(1.5f, 0.0f, 0.0f), false)));
  // The phases run from 1 to 3, so 4 is the nearest number that Update does not know.
  grab.SetPhase(4);
  EXPECT_EXIT(grab.Update(0.03f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

// The leap up onto the enemy: it turns to face it and travels 5 units over 8/23 to 11/23 of its clip.
TEST_F(GuerrillaBody, TheMeleeUpFacesTheEnemyAndTravelsFiveUnitsOverItsWindowOfTheClip) {
  gmMorphonCreature enemy(nullptr);
  enemy.Teleport(mlVector3D(-10.0f, 10.0f, 0.0f));
  mind->GetKnowledgeModel()->m_enemyInterest = &enemy;
  body->SetPosition(mlVector3D(2.0f, 1.0f, 0.0f));
  gmGuerrillaMeleeUp& up = *body->GetMeleeUpCommand();
  ASSERT_TRUE(up.Start());
  EXPECT_TRUE(up.IsMoving());
  // The enemy is at (-12, 9) from the body, 15 away, so a leap of 5 goes a third of the way: to (2
  // - 4, 1 + 3) = (-2, 4).
  EXPECT_NEAR(Heading(body->GetOrientation()), std::atan2(9.0f, -12.0f), 2e-3f);
  const mlVector3D start(2.0f, 1.0f, 0.0f);
  const mlVector3D end = start + mlVector3D(-12.0f, 9.0f, 0.0f) * (5.0f / 15.0f);
  EXPECT_NEAR((up.GetEndPosition() - end).Magnitude(), 0.0f, 1e-2f) << "no map: 5 straight ahead";
  const mlVector3D ahead = up.GetEndPosition();
  // Unlike the spring, which may start again while it runs, a second start is refused here and
  // must leave the end point as it was.
  EXPECT_FALSE(up.Start()) << "already leaping";
  EXPECT_EQ(up.GetEndPosition().x, ahead.x) << "nothing changed";
  EXPECT_EQ(up.GetEndPosition().y, ahead.y);
  int before = 0, within = 0, after = 0;
  for (int frame = 0; frame < 200 && up.IsActive(); ++frame) {
    body->Update(1.0f / 30.0f);
    const float p = body->GetMixer()->GetPercent(G::Anim_MeleeUp);
    const mlVector3D at = body->GetPosition();
    if (p <= 8.0f / 23.0f) {
      ++before;
      EXPECT_NEAR((at - start).Magnitude(), 0.0f, 1e-4f) << p;
    } else if (p >= 11.0f / 23.0f) {
      ++after;
      EXPECT_NEAR((at - ahead).Magnitude(), 0.0f, 1e-4f) << p;
    } else {
      ++within;
      // The window as the code's decimals: it starts at 8/23 = 0.347826 and is 3/23 = 0.130435
      // long. Between the two the body moves evenly along the straight line.
      const float t = (p - 0.347826f) / 0.130435f;
      EXPECT_NEAR((at - (start + (ahead - start) * t)).Magnitude(), 0.0f, 1e-3f) << p;
    }
  }
  EXPECT_FALSE(up.IsActive());
  EXPECT_GT(before, 2);
  // The window is a short part of the clip, so a single frame inside it is enough; the parts
  // before and after it are longer.
  EXPECT_GE(within, 1);
  EXPECT_GT(after, 2);
  EXPECT_GT(body->GetMixer()->GetPercent(G::Anim_MeleeUp), 0.9f) << "it ends with its clip";
}

TEST_F(GuerrillaBody, AMeleeUpTowardsAWallEndsInsideTheSectorItLeapsFrom) {
  // One 10 x 10 sector from the origin; the leap starts at (8, 5) towards an enemy off its east side.
  root.Write("Levels/Pen/pathfinder.gbin", tsPathfind::Write(*tsPathfind::Corridor(1), true));
  // The map has to be on the disc before the manager starts, because it is read from the level's
  // folder. The manager is shared, so the test shuts it down at its end and leaves no map for the
  // others.
  gmPathfinderManager::Startup(qorString("Levels/Pen/"));
  gmMorphonCreature enemy(nullptr);
  mind->GetKnowledgeModel()->m_enemyInterest = &enemy;
  struct Case {
    mlVector3D from, enemy;
    bool pulled;
  } cases[] = {{{8.0f, 5.0f, 1.0f}, {20.0f, 5.0f, 1.0f}, true},   // past the sector's east side
               {{2.0f, 5.0f, 1.0f}, {20.0f, 5.0f, 1.0f}, false},  // inside it all the way
               {{-8.0f, 5.0f, 1.0f}, {20.0f, 5.0f, 1.0f}, false}}; // no sector under the start
  // Five units from x = 8 would end at 13, outside the sector, which ends at 10, so the leap is
  // shortened. From 2 it ends at 7 and stays as it is. From -8 no sector holds the start, so
  // nothing limits it and it ends at -3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.x);
    // Start refuses while a leap is running, so the one from the case before has to be stopped
    // first.
    body->StopAllCommands();
    body->SetPosition(c.from);
    enemy.Teleport(c.enemy);
    gmGuerrillaMeleeUp& up = *body->GetMeleeUpCommand();
    ASSERT_TRUE(up.Start());
    const mlVector3D end = up.GetEndPosition();
    if (c.pulled) {
      EXPECT_LE(end.x, 10.0f + 1e-3f) << "pulled back inside";
      EXPECT_GT(end.x, c.from.x);
      EXPECT_NEAR(end.y, 5.0f, 1e-3f);
      EXPECT_EQ(end.z, c.from.z) << "at the height it leaps from, not the map's";
    } else {
      EXPECT_NEAR(end.x, c.from.x + 5.0f, 1e-4f) << "5 ahead";
    }
  }
  body->StopAllCommands();
  gmPathfinderManager::Shutdown();
}

// The two-handed throw on the figure with weapons that note their calls: both fire together on the first
// frame past 0.825, the left first; the hands' mirrored spin; the body faces the enemy through the end.
class NotingWeapon : public gmActorWeapon {
 public:
  // Both weapons write to one log, which is what shows the order between the hands. The log is
  // held by reference and has to outlive them.
  NotingWeapon(gmActorSimple* actor, std::vector<std::string>& log, const char* name)
      : gmActorWeapon(actor), m_log(log), m_name(name) {}
  void CalculateTarget() override { m_log.push_back(m_name + " target"); }
  void Aim() override { m_log.push_back(m_name + " aim"); }
  // Reports a shot without making one, so the throw goes on as after a successful release and no
  // grenade has to exist.
  bool Fire(const mlVector3D&) override {
    m_log.push_back(m_name + " fire");
    return true;
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// A throw of the body's own clip and hands with the noting weapons, started.
class GuerrillaThrow : public GuerrillaBody {
 protected:
  void SetUp() override {
    GuerrillaBody::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    left = std::make_unique<NotingWeapon>(body.get(), log, "left");
    right = std::make_unique<NotingWeapon>(body.get(), log, "right");
    // A throw separate from the body's own, so that the weapons can be replaced while the clip and
    // the hands stay the real ones.
    grenades = std::make_unique<gmGrenadeThrow>(body.get(), left.get(), right.get(),
                                                body->GetGrabAndSlamCommand()->GetLeftHand(),
                                                body->GetGrabAndSlamCommand()->GetRightHand());
    // The clip is set before Initialise and Start, since the throw needs to know which animation
    // it plays.
    grenades->GetStaticData().animation = G::Anim_GrenadeShoot;
    grenades->Initialise();
    body->StopAllCommands();
    ASSERT_TRUE(grenades->Start());
  }
  void TearDown() override {
    // The throw holds a pointer to the body, so it is stopped and destroyed before the base's
    // TearDown destroys the body.
    if (grenades != nullptr) grenades->SnapStop();
    if (body != nullptr) body->StopAllCommands();
    grenades.reset();
    GuerrillaBody::TearDown();
  }
  // Declared ahead of the weapons, so it is destroyed after them; they keep a reference to it.
  std::vector<std::string> log;
  std::unique_ptr<NotingWeapon> left, right;
  std::unique_ptr<gmGrenadeThrow> grenades;
};

TEST_F(GuerrillaThrow, ItFiresBothHandsOnTheFramePastItsReleaseLeftFirstFacingTheEnemyThroughout) {
  gmMorphonCreature enemy(nullptr);
  enemy.Teleport(mlVector3D(0.0f, 10.0f, 0.0f));
  mind->GetKnowledgeModel()->m_enemyInterest = &enemy;
  gmGrenadeThrow& throwing = *grenades;
  EXPECT_FLOAT_EQ(body->GetMixer()->GetPlaybackSpeed(G::Anim_GrenadeShoot), 1.8f);
  EXPECT_FALSE(throwing.IsMoving());
  float previous = 0.0f;
  int fireFrame = -1, frame = 0;
  for (; frame < 200 && throwing.IsActive(); ++frame) {
    const std::size_t calls = log.size();
    // After the release the enemy jumps from the left to behind the body. The body must follow at
    // once, which shows that it still faces the enemy while the throw runs out.
    if (throwing.GetPhase() == 3) enemy.Teleport(mlVector3D(-10.0f, 0.0f, 0.0f));
    body->Update(1.0f / 30.0f);
    const float p = body->GetMixer()->GetPercent(G::Anim_GrenadeShoot);
    if (log.size() != calls) {
      EXPECT_EQ(fireFrame, -1) << "one release";
      fireFrame = frame;
      EXPECT_GT(p, 0.825f);
      EXPECT_LE(previous, 0.825f) << "the first frame past 0.825";
      EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(calls), log.end()),
                (std::vector<std::string>{"left target", "left aim", "left fire", "right target", "right aim",
                                          "right fire"}));
    }
    if (throwing.IsActive()) {
      // On the release frame the phase is already 3, but the enemy is moved only before the next
      // update, so the old heading of a quarter turn still holds for that one frame.
      const float expected = throwing.GetPhase() >= 3 && fireFrame != frame ? 3.1415927f : 1.5707964f;
      EXPECT_NEAR(std::fabs(Heading(body->GetOrientation())), expected, 1e-3f) << "facing the enemy, p " << p;
    }
    // The two spins mirror each other.
    const mlQuaternion mirror = throwing.GetLeftSpin() * throwing.GetRightSpin();
    // Two opposite spins multiply to no rotation, whose w is 1 or -1.
    EXPECT_NEAR(std::fabs(mirror.w), 1.0f, 2e-3f);
    previous = p;
  }
  EXPECT_FALSE(throwing.IsActive());
  EXPECT_EQ(throwing.GetPhase(), 4);
  EXPECT_GE(fireFrame, 0);
  EXPECT_EQ(throwing.GetThrowCount(), 1);
  // Three calls for each hand and a single release make six.
  EXPECT_EQ(log.size(), 6u);
  EXPECT_NEAR(body->GetMixer()->GetPercent(G::Anim_GrenadeShoot), 1.0f, 1e-4f);
  // At 1.8 times the speed the clip needs its length / 1.8 seconds; three frames are allowed on
  // top for the start and the end.
  EXPECT_LT(frame, static_cast<int>(body->GetMixer()->GetLength(G::Anim_GrenadeShoot) / 1.8f * 30.0f) + 3);
}

TEST(GrenadeThrow, TheSpinRateClimbsToItsPeakByAbout0537HoldsTo0825AndRunsDownTo0By095) {
  constexpr float M = 1.5707964f;
  struct Case {
    int phase;
    float p, rate;
  } cases[] = {{1, 0.085f, 0.0f},       {1, 0.3f, 0.25f * M * (0.565f / 0.35f - 1.0f)},
               {1, 0.538f, M},         {1, 0.6f, M},
               {2, 0.7f, M},            {3, 0.825f, M},
               {3, 0.8875f, 0.5f * M},  {3, 0.95f, 0.0f},
               {3, 1.0f, 0.0f},         {0, 0.5f, 0.0f}};
  // The climb's values fit 0.25 M (0.565 / (0.65 - p) - 1): 0 at p = 0.085, about 0.15 M at 0.3,
  // and M where 0.65 - p = 0.113, at 0.537. From 0.825 to 0.95 the rate falls evenly, so 0.8875,
  // halfway, has half of it. Phase 0 does not spin.
  for (const Case& c : cases) EXPECT_NEAR(gmGrenadeThrow::SpinRate(c.phase, c.p), c.rate, 2e-3f) << c.phase << " " << c.p;
  // Below the peak before about 0.537.
  EXPECT_LT(gmGrenadeThrow::SpinRate(1, 0.53f), M);
}

TEST_F(GuerrillaThrow, ItsSpinTurnsTheHandsOppositeWaysAboutTheirXAxes) {
  gmGrenadeThrow& throwing = *grenades;
  Run([&] { return throwing.GetPhase() == 2; }, 200);
  ASSERT_EQ(throwing.GetPhase(), 2);
  const mlQuaternion before = throwing.GetRightSpin();
  body->Update(1.0f / 30.0f);
  // Still in the same phase after the update, so the step just made was a whole one at the peak
  // rate.
  ASSERT_EQ(throwing.GetPhase(), 2);
  // One full-spin step: π/2 more about X for the right hand, π/2 back for the left.
  const mlQuaternion expected = before * mlQuaternion(mlAxis::X, 1.5707964f);
  const mlQuaternion got = throwing.GetRightSpin();
  // The absolute value of the dot product of two quaternions is 1 for the same rotation, whichever
  // sign each has.
  EXPECT_NEAR(std::fabs(got.x * expected.x + got.y * expected.y + got.z * expected.z + got.w * expected.w), 1.0f, 2e-3f);
  const mlVector3D axisY = throwing.GetRightSpin().TransformVectorY();
  const mlVector3D mirrored = throwing.GetLeftSpin().TransformVectorY();
  EXPECT_NEAR(axisY.x, 0.0f, 1e-4f) << "about X only";
  // Without this the next check could pass on two hands that had not turned at all, since 0 equals
  // -0.
  EXPECT_GT(std::fabs(axisY.z), 0.1f);
  EXPECT_NEAR(axisY.z, -mirrored.z, 5e-3f) << "opposite ways";
  // Opposite angles about X give the same y and opposite z.
  EXPECT_NEAR(axisY.y, mirrored.y, 5e-3f);
  throwing.SnapStop();
  EXPECT_FALSE(throwing.IsActive());
}

// The grab of the player's robot (its figure from the robots' pools): the grab makes it limp (state 10) and keeps
// it limp for up to 30 s, not the state's own 10 s; its ragdoll is held as a soldier's is, then thrown.
TEST_F(GuerrillaBody, AGrabOfThePlayersRobotMakesItLimpForUpToThirtySecondsAndSlamsIt) {
  ts::RobotFigures figures;
  if (!figures.Load()) GTEST_SKIP() << "no source folder";
  gxSceneNode world;
  ts::RobotPools robots(ragdolls);
  auto made = std::make_unique<gmMorphonCreature>(0, world, 0, mlVector3D(1.5f, 0.0f, 0.0f), 0.0f, 1.0f);
  // The player manager takes over the creature in the next statement, so the plain pointer is
  // taken first.
  gmMorphonCreature* player = made.get();
  gmPlayerManager::SetPlayer(std::move(made));
  auto* robot = dynamic_cast<gmMorphonActor*>(player->GetRobot());
  ASSERT_NE(robot, nullptr);
  // The robot must not be limp beforehand, or the state found later would not prove that the grab
  // caused it.
  ASSERT_NE(robot->GetCurrentStateIndex(), gmMorphonActor::State_Ragdoll);
  gmMeleeGrabAndSlamCommand& grab = *body->GetGrabAndSlamCommand();
  ASSERT_TRUE(grab.Start(robot));
  // The wait also ends if the grab gives up, so that a failure shows at once in the assertion
  // below and not after all 100 frames.
  Run([&] { return grab.GetPhase() >= 2 || !grab.IsActive(); }, 100);
  ASSERT_TRUE(grab.IsActive());
  EXPECT_EQ(grab.GetPhase(), 2);
  EXPECT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_Ragdoll) << "limp in its ragdoll state";
  ASSERT_NE(grab.GetRagdollState(), nullptr);
  EXPECT_EQ(grab.GetRagdollState(), robot->GetRagdollState());
  EXPECT_EQ(robot->GetRagdollState()->GetTotalLimit(), 30.0f);
  ASSERT_NE(grab.GetRagDoll(), nullptr);
  EXPECT_TRUE(grab.GetRagDoll()->IsAnyJointFixed());
  Run([&] { return grab.GetPhase() == 3 || !grab.IsActive(); }, 200);
  EXPECT_EQ(grab.GetPhase(), 3) << "slammed";
  // The command still knows its ragdoll after the slam, so the test can see that the joints were
  // let go while it recovers.
  EXPECT_FALSE(grab.GetRagDoll()->IsAnyJointFixed());
  Run([&] { return !grab.IsActive(); }, 200);
  EXPECT_FALSE(grab.IsActive());
}

}  // namespace guerrillaFigureTest
