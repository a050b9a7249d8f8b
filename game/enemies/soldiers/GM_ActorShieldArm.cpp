/*
 * Runs a soldier body that travels as a rolling ball and attacks with a laser on each forearm.
 * StaticStartup builds the records that the bodies share and has to come before the first body,
 * whose constructor reads them. Startup then makes the mixer, the two lasers and the commands, in
 * that order, because the commands take weapon pointers and choose some animations by whether a
 * mixer exists. The getters lead the AI to the ball and laser commands in place of the common
 * ones. On each frame Update runs the shared body first, then switches a collision sphere on or
 * off to match the ball form.
 */
#include "game/enemies/soldiers/GM_ActorShieldArm.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationProcedural.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_AttackShieldArmLasers.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_ShieldArmBallJump.h"
#include "game/ai/commands/GM_ShieldArmBallMove.h"
#include "game/ai/commands/GM_ShieldArmDropFromSky.h"
#include "game/ai/commands/GM_ShuffleBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/commands/GM_ShadelingShield.h"
#include "game/enemies/commands/GM_ShadelingShieldStaticData.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/enemies/soldiers/GM_ActorShieldArmStaticData.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_SoundID.h"

#include <iterator>

namespace gmActorShieldArmImpl {

// Not const: the last value of a row is its controllerIndex, which starts unresolved and which
// StaticShutdown sets back. The mixer and the death command are given this same table, so the
// slots named here must be the ones the commands use.
gmProceduralAnimData s_proceduralTable[] = {
    {gmRagDollManager::c_sourceName, gmActorShieldArm::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
    {gmAnimationSourceDismember::c_name, gmActorShieldArm::c_explosionSlot, gmProceduralAnimData::c_unresolved},
    {gmActorShieldArm::c_ballRollName, gmActorShieldArm::c_ballRollSlot, gmProceduralAnimData::c_unresolved},
};
// Taken from the array itself, so a new row is counted without a second edit; the three rows above
// give 3.
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

using gmShadelingPlayback::kLoop;
using gmShadelingPlayback::kOnce;

// A steering record from the record defaults with the values of one of its moves (the second value keeps 15).
utSteeringPath_StaticData* Steering(float maxSpeed, float turnRate, float turnAcceleration, float lookAhead,
                                    float slowFraction, float radius, float lookAheadTime) {
  // The caller owns the record. Those made by StaticStartup live until StaticShutdown deletes
  // them.
  auto* t = new utSteeringPath_StaticData();
  t->maxSpeed = maxSpeed;
  t->maxTurnRate = turnRate;
  t->maxTurnAcceleration = turnAcceleration;
  t->forceLookAhead = lookAhead;
  t->slowFraction = slowFraction;
  t->influenceRadius = radius;
  t->velocityLookAheadTime = lookAheadTime;
  return t;
}

// A laser on one forearm.
gmActorWeapon* MakeLaser(gmActorShieldArm& body, int node) {
  // The caller owns the laser. A node of -1 is stored as it is, and DoInitialise later leaves a
  // second laser with such a node uninitialised.
  auto* laser = new gmActorWeapon(&body);
  gmActorWeaponSetup* setup = laser->GetSetup();
  setup->weaponType = gmWeaponTypes::WeaponType_LaserShieldArm;
  setup->muzzleNodeIndex = static_cast<std::int16_t>(node);
  setup->muzzleConstraintAngle = gmActorShieldArm::c_laserLimit;
  setup->fireInterval = gmActorShieldArm::c_laserInterval;
  setup->protectFriends = true;
  setup->protectedCreatureTypes = gmActorShieldArm::c_laserProtects;
  setup->aimMode = gmActorWeaponSetup::AimMode_World;
  setup->muzzleOffset = mlVector3D(gmActorShieldArm::c_laserOffsetX, 0.0f, gmActorShieldArm::c_laserOffsetZ);
  return laser;
}

// Valid indices run from 0 to the node count minus 1, so with 20 nodes 19 passes while 20 and -1
// fail. The null test comes first because the count is read from the actor.
bool HasNode(const anAnimationActor* actor, int node) {
  return actor != nullptr && node >= 0 && node < actor->GetNodeCount();
}

}  // namespace gmActorShieldArmImpl


// Rows 0 to 5, 8, 23, 26, 28, 29 and 33 to 36 repeat; the others play once and hold.
const gmAnimData gmActorShieldArm::c_animTable[gmActorShieldArm::Anim_Count] = {
    {"SHUFFLEFORWARD", gmActorShieldArmImpl::kLoop, 2},      {"IDLE", gmActorShieldArmImpl::kLoop, 2},         {"SHUFFLEFORWARD", gmActorShieldArmImpl::kLoop, 2},
    {"ALERTIDLE", gmActorShieldArmImpl::kLoop, 2},           {"ALERTIDLE", gmActorShieldArmImpl::kLoop, 2},    {"SHOOT", gmActorShieldArmImpl::kLoop, 2},
    {"ALERT1", gmActorShieldArmImpl::kOnce, 2},              {"ALERT1", gmActorShieldArmImpl::kOnce, 2},       {"WALK", gmActorShieldArmImpl::kLoop, 2},
    {"SEARCH", gmActorShieldArmImpl::kOnce, 2},              {"SEARCH", gmActorShieldArmImpl::kOnce, 2},       {"SEARCH", gmActorShieldArmImpl::kOnce, 2},
    {"SEARCH", gmActorShieldArmImpl::kOnce, 2},              {"HITFRONT", gmActorShieldArmImpl::kOnce, 2},     {"HITBACK", gmActorShieldArmImpl::kOnce, 2},
    {"HITLEFT", gmActorShieldArmImpl::kOnce, 2},             {"HITRIGHT", gmActorShieldArmImpl::kOnce, 2},     {"PLACEHOLDER", gmActorShieldArmImpl::kOnce, 2},
    {"ALERT1", gmActorShieldArmImpl::kOnce, 2},              {"PLACEHOLDER", gmActorShieldArmImpl::kOnce, 2},  {"PLACEHOLDER", gmActorShieldArmImpl::kOnce, 2},
    {"PLACEHOLDER", gmActorShieldArmImpl::kOnce, 2},         {"BLOCK", gmActorShieldArmImpl::kOnce, 2},        {"BLOCKIDLE", gmActorShieldArmImpl::kLoop, 2},
    {"UNBLOCK", gmActorShieldArmImpl::kOnce, 2},             {"BLOCKIMPACT", gmActorShieldArmImpl::kOnce, 2},  {"ALERTIDLE", gmActorShieldArmImpl::kLoop, 2},
    {"SHUFFLEFORWARD", gmActorShieldArmImpl::kOnce, 2},      {"SHUFFLERIGHT", gmActorShieldArmImpl::kLoop, 2}, {"SHUFFLERIGHT", gmActorShieldArmImpl::kLoop, 2},
    {"PLACEHOLDER", gmActorShieldArmImpl::kOnce, 2},         {"GETUPFRONT", gmActorShieldArmImpl::kOnce, 2},   {"GETUPBACK", gmActorShieldArmImpl::kOnce, 2},
    {"SHUFFLEFORWARD", gmActorShieldArmImpl::kLoop, 2},      {"SHUFFLEFORWARD", gmActorShieldArmImpl::kLoop, 2}, {"SHUFFLERIGHT", gmActorShieldArmImpl::kLoop, 2},
    {"SHUFFLERIGHT", gmActorShieldArmImpl::kLoop, 2},        {"TRANSFORMBALL", gmActorShieldArmImpl::kOnce, 2}, {"ROLLLEFT", gmActorShieldArmImpl::kOnce, 2},
    {"ROLLRIGHT", gmActorShieldArmImpl::kOnce, 2},           {"TRANSFORMROBOTFRONT", gmActorShieldArmImpl::kOnce, 2}, {"TRANSFORMROBOTBACK", gmActorShieldArmImpl::kOnce, 2},
};

// Doubles as the mark that the static start-up has run: StaticStartup returns at once while it is
// set, and StaticShutdown clears it.
gmActorShieldArmStaticData* gmActorShieldArm::s_setupData = nullptr;
// Borrowed from the explosion manager, unlike the other static records here, which this class
// creates and deletes.
gmDismemberSetup* gmActorShieldArm::s_explosionSetup = nullptr;
anAnimationProcedural* gmActorShieldArm::s_ballRollAnimation = nullptr;
utSteeringPath_StaticData* gmActorShieldArm::s_patrolSteeringData = nullptr;
utSteeringPath_StaticData* gmActorShieldArm::s_shuffleSteeringData = nullptr;
utSteeringPath_StaticData* gmActorShieldArm::s_ballMoveSteeringData = nullptr;
utSteeringPath_StaticData* gmActorShieldArm::s_ballChaseSteeringData = nullptr;
gmShieldArmBallMove_StaticData* gmActorShieldArm::s_ballMoveData = nullptr;
gmShieldArmJumpStaticData* gmActorShieldArm::s_ballJumpData = nullptr;
gmShieldArmDropFromSkyStaticData* gmActorShieldArm::s_ballDropData = nullptr;
gmShadelingShieldStaticData* gmActorShieldArm::s_shieldData = nullptr;

// A second call does nothing until StaticShutdown has run, so the records are built once and
// nothing leaks. Bodies constructed before this call would get no setup data.
void gmActorShieldArm::StaticStartup() {
  if (s_setupData != nullptr) return;
  s_ballRollAnimation = new anAnimationProcedural(qorString(c_ballRollName));
  s_ballRollAnimation->rotationMode = c_ballRollLayer;
  s_setupData = new gmActorShieldArmStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                               c_animTable, Anim_Count);
  s_setupData->m_shadowSpotSize = c_shadowSpotSize;
  s_setupData->SetNodes(c_centreNodeName, c_leftGunNodeName, c_headNodeName);
  // The gun nodes can only be looked up on a real figure. The results are kept as indices, so a
  // body finds its nodes without searching by name.
  if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
    gmRagDollManager::ApplySource(prototype);
    s_setupData->m_leftGunNode = static_cast<std::int16_t>(prototype->GetNodeIndex(qorString(c_leftGunNodeName)));
    s_setupData->m_rightGunNode = static_cast<std::int16_t>(prototype->GetNodeIndex(qorString(c_rightGunNodeName)));
  }
  // Without a running manager the setup stays null, and the death then has no burst source. The
  // early return above means a later call will not try again before a shutdown, so the manager has
  // to exist by now.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                 c_explosionEffect, c_limbEffect);
  // A tenth of the largest float, which in practice puts no bound on the turn acceleration. Only
  // the shuffle below has a real bound, 140.
  constexpr float c_noLimit = 3.4028235e37f;
  // Turn rates are angles in radians: 1.5707964 is a quarter turn, while the shuffle's 7.539823 is
  // 1.2 full turns. The shuffle is therefore slow over the ground but quick to face about.
  s_patrolSteeringData = gmActorShieldArmImpl::Steering(6.0f, 1.5707964f, c_noLimit, 1.5f, 0.4f, 8.0f, 0.1f);
  s_shuffleSteeringData = gmActorShieldArmImpl::Steering(0.9f, 7.539823f, 140.0f, 4.0f, 0.5f, 8.0f, 0.1f);
  // The two ball records differ in three values: top speed 30 against 80, force look-ahead 2.5
  // against 4.5, and radius 8 against 9. The faster chase looks further ahead and has the wider
  // radius.
  s_ballMoveSteeringData = gmActorShieldArmImpl::Steering(30.0f, 1.5707964f, c_noLimit, 2.5f, 0.4f, 8.0f, 0.1f);
  s_ballChaseSteeringData = gmActorShieldArmImpl::Steering(80.0f, 1.5707964f, c_noLimit, 4.5f, 0.4f, 9.0f, 0.1f);
  // The values in these braces go by position, and several are plain numbers, so reordering the
  // fields of the struct would mix them up here without an error.
  s_ballMoveData = new gmShieldArmBallMove_StaticData{Anim_TransformBall, Anim_Idle, c_ballRollSlot,
                                                      Anim_TransformRobotFront, c_ballRollRadius};
  s_ballJumpData = new gmShieldArmJumpStaticData{Anim_TransformBall, c_ballRollSlot, c_ballRollRadius};
  s_ballDropData = new gmShieldArmDropFromSkyStaticData{gmSoundID_Impact_Thud, Anim_TransformBall, c_ballRollSlot,
                                                        c_ballRollRadius};
  s_shieldData = new gmShadelingShieldStaticData();
  s_shieldData->raiseAnim = Anim_Block;
  s_shieldData->holdAnim = Anim_BlockIdle;
  s_shieldData->lowerAnim = Anim_Unblock;
  s_shieldData->blockImpactAnim = Anim_BlockImpact;
  s_shieldData->blockImpactSpeed = 1.0f;
}

// Commands of living bodies were given pointers to these records, so the bodies have to be gone
// first. Each pointer is cleared after its delete, which lets StaticStartup build everything
// again.
void gmActorShieldArm::StaticShutdown() {
  delete s_setupData;
  s_setupData = nullptr;
  // Only forgotten, not deleted, since the manager supplied it. Clearing it also makes the next
  // start-up ask for it again.
  s_explosionSetup = nullptr;
  // The list holds the addresses of the static pointers, not their values, so the loop can both
  // delete each record and clear the static that held it.
  for (utSteeringPath_StaticData** record :
       {&s_patrolSteeringData, &s_shuffleSteeringData, &s_ballMoveSteeringData, &s_ballChaseSteeringData}) {
    delete *record;
    *record = nullptr;
  }
  delete s_ballMoveData;
  s_ballMoveData = nullptr;
  delete s_ballJumpData;
  s_ballJumpData = nullptr;
  delete s_ballDropData;
  s_ballDropData = nullptr;
  delete s_shieldData;
  s_shieldData = nullptr;
  delete s_ballRollAnimation;
  s_ballRollAnimation = nullptr;
  // The table outlives a shutdown, so an index resolved in one run would otherwise be carried into
  // the next, where it could name a different controller.
  for (gmProceduralAnimData& entry : gmActorShieldArmImpl::s_proceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

// The collision helper is made here but stays empty; Update sets up its sphere when the body first
// becomes a ball.
gmActorShieldArm::gmActorShieldArm()
    : gmActorShadeling(gmActorGruntForm::DataOrNone(s_setupData)), m_ballCollision(new plCollisionHelper()) {}

// Frees only what this class adds. The main weapon belongs to the base body and the commands to
// the command list, so deleting either here would free it twice.
gmActorShieldArm::~gmActorShieldArm() {
  delete m_secondWeapon;
  delete m_ballCollision;
}

anAnimationActor* gmActorShieldArm::MakeAnimationActor() {
  return MakeFigureOrBareNode(s_setupData);
}

void gmActorShieldArm::Startup() {
  gmActorShadeling::Startup();
  anAnimationActor* actor = GetAnimationActor();
  // The ball's spin is a source of its own on each body.
  if (actor != nullptr && s_ballRollAnimation != nullptr && s_setupData != nullptr &&
      s_setupData->GetPrototypeActor() != nullptr)
    actor->RegisterAnimation(s_ballRollAnimation);
  // No mixer may come back, as on a figure without its model. The body then keeps none, and
  // SetupCommands passes -1 for the shooting animation.
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(actor, s_setupData, c_animTable, Anim_Count)) {
    // The last row of the table names the ball's spin, which is why that source is registered on
    // the actor before this point.
    mixer->SetupProceduralAnimations(gmActorShieldArmImpl::s_proceduralTable, gmActorShieldArmImpl::c_proceduralCount);
    SetMixer(mixer);
  }
  // Has to come before SetupCommands, which copies both weapon pointers into the shuffle, the
  // attacks and the roll; in the other order they would all hold null.
  SetupWeapons();
  SetupCommands();
}

// The left forearm carries the main weapon, which the shared body aims and places. The right one
// is this class's own to aim, place, release and delete.
void gmActorShieldArm::SetupWeapons() {
  const int left = s_setupData != nullptr ? s_setupData->m_leftGunNode : -1;
  const int right = s_setupData != nullptr ? s_setupData->m_rightGunNode : -1;
  m_mainWeapon = gmActorShieldArmImpl::MakeLaser(*this, left);
  m_secondWeapon = gmActorShieldArmImpl::MakeLaser(*this, right);
}

// Null when the figure lacks the left gun's node, for instance when the index is -1 because there
// is no setup data.
anAnimationActorNodeData* gmActorShieldArm::GetMainWeaponNode() const {
  anAnimationActor* actor = GetAnimationActor();
  const int node = s_setupData != nullptr ? s_setupData->m_leftGunNode : -1;
  return gmActorShieldArmImpl::HasNode(actor, node) ? actor->GetNodeData(node) : nullptr;
}

// Each command is made, filled in, kept in a field and handed to the command list, which owns it
// from then on. The animation ids are row numbers of c_animTable.
void gmActorShieldArm::SetupCommands() {
  gmAnimationMixer* mixer = GetMixer();
  m_ballMoveCommand = new gmShieldArmBallMove(this, s_ballMoveData, s_ballMoveSteeringData);
  AddCommand(m_ballMoveCommand);
  // Shares its ball data with the command above; only the steering record differs, which makes
  // this the fast version.
  m_ballChaseCommand = new gmShieldArmBallMove(this, s_ballMoveData, s_ballChaseSteeringData);
  AddCommand(m_ballChaseCommand);
  auto* walk = new gmMoveBiped(this, s_patrolSteeringData);
  {
    gmMoveBipedStaticData& d = walk->GetStaticData();
    d.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Walk;
    d.anims[gmMoveBipedStaticData::Anim_Stop] = Anim_Idle;
    d.footstepSound = gmSoundID_BadBot_Footstep_Light;
    d.footstepCountWalk = 2;
    // The count and the array have to agree: 2 steps, at 0.31 and 0.83. A larger count would read
    // past the end of the array.
    d.footstepTimesWalk = new float[2]{0.31f, 0.83f};
  }
  AddCommand(walk);
  // Despite the field's name, this walk is not what CorrectMoveCommand picks when the body is
  // calm, as that is the slower ball. The walk on foot is reached through GetWalkCommand.
  m_patrolMoveCommand = walk;
  // The alert walk is the ball chase: CorrectMoveCommand picks between the two balls.
  m_alertMoveCommand = m_ballChaseCommand;
  m_shuffleCommand = new gmShuffleBiped(this, s_shuffleSteeringData);
  {
    gmShuffleBipedStaticData& d = m_shuffleCommand->GetStaticData();
    d.anims[gmShuffleBipedStaticData::Anim_Forwards] = Anim_ShuffleA;
    d.anims[gmShuffleBipedStaticData::Anim_Backwards] = Anim_ShuffleB;
    d.anims[gmShuffleBipedStaticData::Anim_Left] = Anim_ShuffleC;
    d.anims[gmShuffleBipedStaticData::Anim_Right] = Anim_ShuffleD;
    d.anims[gmShuffleBipedStaticData::Anim_Stop] = Anim_AlertIdle;
    d.anims[5] = Anim_Shoot;
    d.sharedForwardBackward = true;
    d.sharedLeftRight = true;
    d.forwardBackwardSpeed = 6.0f;
    d.sidewaysSpeed = 6.0f;
    d.animRateScale = 1.0f;
    d.extraScale = 0.3f;
    d.weaponData[0].weapon = m_mainWeapon;
    d.weaponData[0].cooldown = 0.2f;
    d.weaponData[1].weapon = m_secondWeapon;
    d.weaponData[1].cooldown = 0.0f;
    d.footstepSound = gmSoundID_BadBot_Footstep_Heavy;
    d.footstepCount = 2;
    // Two entries to match footstepCount, as with the walk's array.
    d.footstepTimes = new float[2]{0.05f, 0.33f};
    d.extraFlag = true;
  }
  AddCommand(m_shuffleCommand);
  // The drop and the jump are kept in fields of this class, not in the base's m_dropFromSkyCommand
  // and m_jumpCommand, so callers should use the getters, which are overridden below.
  m_ballDropCommand = new gmShieldArmDropFromSky(this, s_ballDropData);
  AddCommand(m_ballDropCommand);
  m_ballJumpCommand = new gmShieldArmBallJump(this, s_ballJumpData);
  AddCommand(m_ballJumpCommand);
  // With no shield record, as when the static start-up has not run, no shield command is made and
  // the field stays null.
  if (s_shieldData != nullptr) {
    m_shieldCommand = new gmShadelingShield(this, s_shieldData);
    AddCommand(m_shieldCommand);
  }
  m_idleCommand = new gmIdleCommand(this);
  // Idle type 1 is the one StandBreathing starts when the body is placed, so it needs an animation
  // here.
  m_idleCommand->SetAnimID(1, Anim_Idle);
  m_idleCommand->SetAnimID(2, Anim_AlertIdle2);
  AddCommand(m_idleCommand);
  // Fires two shots, each released 0.05 into the animation; -1 stands for no animation on a body
  // without a mixer. It is stored as attack command 0, but GetAttackCommand below returns the
  // laser attack for any index.
  AddSingleShotGun(mixer != nullptr ? Anim_Shoot : -1, 2, 0.05f);
  auto* loop = new gmAttackLooping(this);
  {
    gmAttackLoopingSetup& s = *loop->GetSetup();
    s.fireAnim = mixer != nullptr ? Anim_Shoot : -1;
    s.aimAnim = Anim_Draw;
    s.turnAnimPositive = Anim_Alert1Right;
    s.turnAnimNegative = Anim_Alert1Left;
    s.releaseTime = 0.05f;
    s.weapons[0] = m_mainWeapon;
    s.ownerValue = 0;
  }
  AddCommand(loop);
  // GetLoopingAttack reads this entry, so the looping attack can still be found there although
  // GetAttackCommand never returns it.
  m_attackCommands[1] = loop;
  m_laserAttack = new gmAttackShieldArmLasers(this, true);
  {
    gmAttackShieldArmLasers::LaserData& d = *m_laserAttack->GetData();
    d.fireAnim = mixer != nullptr ? Anim_Shoot : -1;
    d.stopAnim = Anim_Idle;
    // Entry 0 is the right laser and entry 1 the left, the reverse of the shuffle and the roll.
    // The release times go with the arm, so weapon and time have to be moved together.
    d.weapons[0].weapon = m_secondWeapon;
    d.weapons[0].releaseTime = c_rightLaserTime;
    d.weapons[1].weapon = m_mainWeapon;
    d.weapons[1].releaseTime = c_leftLaserTime;
  }
  AddCommand(m_laserAttack);
  auto* turn = new gmShadelingTurn(this);
  turn->Data().leftTurnAnim = Anim_Alert1Right;
  turn->Data().rightTurnAnim = Anim_Alert1Left;
  AddCommand(turn);
  m_turnCommand = turn;
  m_searchCommand = new gmSearchCommand_Animated(this);
  m_searchCommand->SetAnims(Anim_Search, Anim_SearchRight, Anim_SearchLeft);
  AddCommand(m_searchCommand);
  // Five animation ids in a row, in the order knock-back, behind, front, right, left. They are
  // plain integers, so a swapped pair compiles and simply plays the wrong side. No flinch lasts
  // longer than 0.3.
  AddMeleeHitReactionCommand(Anim_Placeholder, Anim_HitBack, Anim_HitFront, Anim_HitRight, Anim_HitLeft, 0.3f);
  // The slots and the table are the ones given to the mixer in Startup; a different table here
  // would point the ragdoll and the burst at the wrong sources.
  AddDeathCommand(Anim_Placeholder, c_ragdollSlot, c_explosionSlot, s_explosionSetup,
                  gmActorShieldArmImpl::s_proceduralTable, gmActorShieldArmImpl::c_proceduralCount);
  AddAlertCommand(Anim_Alert, gmSoundID_MediumGrunt_Exclame);
  AddKnockDownCommand(Anim_Placeholder, Anim_GetUpFront, Anim_GetUpBack, c_ragdollSlot, Anim_AlertIdle);
  // The roll aside fires both lasers on the way; the unwrap is a leap into robot form.
  m_rollCommand = new gmEvadeCommand(this);
  {
    gmEvadeCommand::EvadeData& d = *m_rollCommand->GetData();
    d.arcTime = 0.76f;
    d.animations[gmEvadeCommand::Set_Left][gmEvadeCommand::Slot_Flight] = Anim_RollLeft;
    d.animations[gmEvadeCommand::Set_Right][gmEvadeCommand::Slot_Flight] = Anim_RollRight;
    d.weapons[0].weapon = m_mainWeapon;
    // The right laser has no delay and the left waits 0.2, so they start one after the other, both
    // well inside the roll's 0.76 arc.
    d.weapons[0].initialDelay = 0.2f;
    d.weapons[1].weapon = m_secondWeapon;
    d.weapons[1].initialDelay = 0.0f;
  }
  AddCommand(m_rollCommand);
  m_unwrapCommand = new gmEvadeCommand(this);
  {
    gmEvadeCommand::EvadeData& d = *m_unwrapCommand->GetData();
    d.arcTime = 0.5f;
    // The evade command knows only a left and a right set, so the unwrap uses them for its two
    // ways of opening: left holds the front transformation, right the back one.
    d.animations[gmEvadeCommand::Set_Left][gmEvadeCommand::Slot_Flight] = Anim_TransformRobotFront;
    d.animations[gmEvadeCommand::Set_Right][gmEvadeCommand::Slot_Flight] = Anim_TransformRobotBack;
  }
  AddCommand(m_unwrapCommand);
  // These stay null because this body has no such commands. The roll and the unwrap are evade
  // commands too, but GetCommand hands them out by their own indices.
  m_punchCommand = nullptr;
  m_meleeComboCommand = nullptr;
  m_evadeCommand = nullptr;
  // Comes last because it needs both ball commands; it gives the body a current move before the
  // first Update.
  CorrectMoveCommand();
}

// Both choices are balls: an alert body gets the chase with top speed 80, a calm one the move with
// top speed 30. The choice is made anew as the alert state changes, so the pointer should not be
// kept by callers.
void gmActorShieldArm::CorrectMoveCommand() {
  m_currentMoveCommand = IsAlert() ? static_cast<gmMoveCommand*>(m_ballChaseCommand)
                                   : static_cast<gmMoveCommand*>(m_ballMoveCommand);
}

// The form is read from the mixer, with no flag of its own to keep in step. The transformation
// plays once and holds its last frame, so it stands for the whole time spent as a ball. A dying
// creature no longer counts as a ball, whatever is playing; a creature of another type cannot be
// asked and counts as not dying.
bool gmActorShieldArm::IsInBallForm() const {
  const gmAnimationMixer* mixer = GetMixer();
  if (mixer == nullptr || !mixer->IsPlaying(Anim_TransformBall)) return false;
  const auto* creature = dynamic_cast<const gmCreatureAI*>(GetCreature());
  return creature == nullptr || !creature->IsStateFlagSet(gmShadelingAI::c_dying);
}

// The helper's entity serves as the mark that the sphere is in use, so no separate flag is kept.
bool gmActorShieldArm::IsBallCollisionActive() const {
  return m_ballCollision != nullptr && m_ballCollision->entity != nullptr;
}

// The base goes first, so the form and the position read below are those of this frame. The sphere
// is set up once on entering the ball form, moved on each frame spent in it, and disabled on the
// first frame after it.
void gmActorShieldArm::Update(float dt) {
  gmActorShadeling::Update(dt);
  if (IsInBallForm()) {
    // While the collision manager is not running, the set-up is put off and tried again on the
    // next frame.
    if (!IsBallCollisionActive() && plCollisionManager::IsRunning()) {
      // The sphere is centred on its own origin; the translation set below is what puts it on the
      // body.
      m_ballCollision->Setup(plCollisionModelSphere(mlVector3DZero, c_ballRadius), gmCollisionMaterial::s_cmReflectionShield);
      m_ballCollision->SetUserData(GetCreature());
      m_ballCollision->Enable();
    }
    m_ballCollision->transform.SetTranslation(GetPosition());
  } else if (IsBallCollisionActive()) {
    m_ballCollision->Disable();
  }
}

void gmActorShieldArm::TakeDamage(const gmDamageDetails& damage) {
  gmActorShadeling::TakeDamage(damage);
  // Part 0 means that no hit location was given, so there is nothing to name in the trace. The
  // damage has already been applied by then, and the health printed is what is left after it.
  if (damage.bodyPart == 0) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmActorShieldArm: %d struck on \"%s\" (0x%x) for %.2f, health %.2f\n", gmCreatureBase::ObjectIdOf(GetCreature()),
      gmGetHitLocationName(damage.bodyPart), static_cast<unsigned int>(damage.bodyPart),
      static_cast<double>(damage.amount), static_cast<double>(GetHealth())));
}

// Called from the shared Update in place of the base version, which must not be reached on a body
// with a mixer.
void gmActorShieldArm::UpdateAnimations(float dt) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
  // The right laser aims at what the left one does.
  if (m_secondWeapon == nullptr) return;
  const auto* creature = dynamic_cast<const gmCreatureAI*>(GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // The shared body aims only the main weapon, so the second one takes its target here. A creature
  // without a knowledge model leaves the last target in place.
  if (knows != nullptr) m_secondWeapon->GetInterest()->SetInterest(knows->GetEnemyInterest());
}

// The roll and the unwrap use index constants of this class, hence the switch on a plain int. Any
// other index gives null and is not passed on to the base.
gmCommandBase* gmActorShieldArm::GetCommand(CommandIndex index) {
  switch (static_cast<int>(index)) {
    case c_rollCommandIndex:
      return m_rollCommand;
    case c_unwrapCommandIndex:
      return m_unwrapCommand;
    default:
      return nullptr;
  }
}

gmCommandBase* gmActorShieldArm::GetJumpCommand() {
  return m_ballJumpCommand;
}

gmCommandBase* gmActorShieldArm::GetDropFromSkyCommand() {
  return m_ballDropCommand;
}

gmCommandBase* gmActorShieldArm::GetShuffleCommand() {
  return m_shuffleCommand;
}

// The walk on foot, as opposed to GetMoveCommand, which returns one of the balls.
gmCommandBase* gmActorShieldArm::GetWalkCommand() {
  return m_patrolMoveCommand;
}

// The index is ignored: whichever attack the AI asks for, it gets the two-laser one.
gmCommandBase* gmActorShieldArm::GetAttackCommand(int) {
  return m_laserAttack;
}

// Blend and loop are ignored. The mixer starts the row with the default description, and whether
// it repeats is set by the row in c_animTable. Without a mixer nothing happens.
void gmActorShieldArm::StartAnim(int index, float, bool) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorShieldArm::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

// The base places the body and its main weapon, and only then is the second laser attached,
// provided the figure has its node. With no node passed in, that laser relies on the muzzle node
// in its own settings. The idle is started last, on a body that is fully placed.
void gmActorShieldArm::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                    gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  if (m_secondWeapon != nullptr && gmActorShieldArmImpl::HasNode(GetAnimationActor(), m_secondWeapon->GetSetup()->muzzleNodeIndex))
    m_secondWeapon->Initialise(creature, nullptr);
  StandBreathing();
}

// Undoes DoInitialise, with this class's own parts released before the base lets go of the body.
// The second laser is tested first because a figure without its node never had it initialised. A
// body taken away while still a ball has its sphere disabled here, as no later Update would do it.
void gmActorShieldArm::DoUninitialise() {
  if (m_secondWeapon != nullptr && m_secondWeapon->IsInitialised()) m_secondWeapon->Uninitialise();
  if (IsBallCollisionActive()) m_ballCollision->Disable();
  gmActorShadeling::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}
