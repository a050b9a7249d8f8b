/*
 * Drives a heavy soldier's body that fights with a blade in its left hand, shoots missiles, sends
 * up flares, gives squad orders and blocks behind a reflecting sphere. StaticStartup builds the
 * data its bodies share (nodes, steering, move timings, trail pool) and must run before a body is
 * built, since the constructor and SetupCommands pass those records on. Startup then makes the
 * mixer, the weapons and the commands in that order, because each step reads the one before.
 * DoInitialise and DoUninitialise bracket one use of the body by a creature. During play Update
 * passes the enemy to the launchers, runs the base update and then matches the block sphere to the
 * animation being played.
 */
#include "game/enemies/soldiers/GM_ActorSarge.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"
#include "game/ai/commands/GM_MeleeBarrageCommand.h"
#include "game/ai/commands/GM_MeleeFlankCommand.h"
#include "game/ai/commands/GM_MeleeSwordChargeCommand.h"
#include "game/ai/commands/GM_MeleeSwordJumpCommand.h"
#include "game/ai/commands/GM_MeleeSwordLungeCommand.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_ShuffleBiped.h"
#include "game/ai/commands/GM_SignalFlareCommand.h"
#include "game/ai/commands/GM_SimpleAnim.h"
#include "game/ai/commands/GM_SimpleAnimStaticData.h"
#include "game/ai/commands/GM_TumbleRollCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/effects/GM_EffectInstancePoolManager.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/commands/GM_ShadelingShield.h"
#include "game/enemies/commands/GM_ShadelingShieldStaticData.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/enemies/soldiers/GM_ActorSargeStaticData.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_SoundID.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace gmActorSargeImpl {

using gmShadelingPlayback::kLoop;
using gmShadelingPlayback::kOnce;

// Writable and shared between bodies: it goes to the mixer in Startup and to the death command in
// SetupCommands. A controllerIndex stays valid only until StaticShutdown, which sets both entries
// back to c_unresolved.
gmProceduralAnimData s_proceduralTable[] = {
    {gmRagDollManager::c_sourceName, gmActorSarge::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
    {gmAnimationSourceDismember::c_name, gmActorSarge::c_explosionSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

// The blade from its hilt point to its tip in the hand's frame.
constexpr mlVector3D c_bladeStart(0.5f, 0.0f, 0.0f);
// The blade lies along the hand's x axis and is 4 units long, from 0.5 to 4.5. The sword records
// and the punch both take their trail from these two points, so a change here moves all the trails
// together.
constexpr mlVector3D c_bladeEnd(4.5f, 0.0f, 0.0f);

// The parts every sword record shares: the blade in the left hand, its trail from the sword-trail pool, the
// standard sword attack and a full shake.
void SwordCommon(gmMeleeSwordCommonData& r, std::int16_t hand, gmActorSargeStaticData::TrailPool* pool) {
  // The hand node and the pool are copied into the record. The node stays good as long as the
  // shared data lives, but the pool can change from level to level, which is why StaticStartup
  // writes motionTrailPool again on later calls.
  r.swordNode = hand;
  r.trailStart = c_bladeStart;
  r.trailEnd = c_bladeEnd;
  r.useMotionTrail = true;
  r.motionTrailPool = pool;
  r.startSound = 0;
  // The punch in SetupCommands sets the same melee type by hand, as it does not go through this
  // helper; change both to keep the blade's blows alike.
  r.meleeType = 5;
  r.shakeStrength = 1.0f;
}

// The times are copied to the heap because the array behind an initializer list is gone once the
// calling statement ends, while the footstep records keep using the times. The length is not
// stored, so the caller sets the matching count itself.
float* Times(std::initializer_list<float> times) {
  auto* out = new float[times.size()];
  std::copy(times.begin(), times.end(), out);
  return out;
}

int ObjectID(const gmCreatureBase* creature) {
  return gmCreatureBase::ObjectIdOf(creature);
}

}  // namespace gmActorSargeImpl

using namespace gmActorSargeImpl;

// A row's position is its animation id, so the rows must stay in the order of the Anim enum. Too
// few rows would still compile and leave empty ones at the end. Several ids name the same clip,
// for example four rows of MELEESHUFFLE, so that commands can refer to separate ids while the
// figure has one clip.
const gmAnimData gmActorSarge::c_animTable[gmActorSarge::Anim_Count] = {
    {"RUN", kLoop, 2},
    {"NEUTRAL", kLoop, 2},
    {"MELEESHUFFLE", kLoop, 2},
    {"MELEESHUFFLE", kLoop, 2},
    {"MELEESHUFFLE", kLoop, 2},
    {"WALK", kLoop, 2},
    {"SEARCH", kOnce, 2},
    {"ALERTLEFT", kOnce, 2},
    {"ALERTRIGHT", kOnce, 2},
    {"ALERT1", kOnce, 2},
    {"JUMPTAKEOFF", kOnce, 2},
    {"JUMPARC", kOnce, 2},
    {"JUMPLAND", kOnce, 2},
    {"BLOCKUP", kOnce, 2},
    {"BLOCKIDLE", kLoop, 2},
    {"MELEESHUFFLE", kLoop, 2},
    {"MELEETHRUST", kOnce, 2},
    {"MELEEFINISH", kOnce, 2},
    {"STRAFER", kLoop, 2},
    {"STRAFEL", kLoop, 2},
    {"MISSILESHOOT", kOnce, 2},
    {"MISSILESHOOT", kOnce, 2},
    {"GETBACKUPF", kOnce, 2},
    {"GETBACKUPB", kOnce, 2},
    {"FLARE", kOnce, 2},
    {"AIMPACTFRONT", kOnce, 2},
    {"AIMPACTREAR", kOnce, 2},
    {"AIMPACTL", kOnce, 2},
    {"AIMPACTR", kOnce, 2},
    {"ROLLLEFT", kOnce, 2},
    {"ROLLRIGHT", kOnce, 2},
    {"SHUFFLESTRAIGHT", kLoop, 2},
    {"SHUFFLESTRAIGHT", kLoop, 2},
    {"SHUFFLESIDE", kLoop, 2},
    {"SHUFFLESIDE", kLoop, 2},
    {"NEUTRALHALT", kOnce, 2},
    {"ALERTPOINT", kOnce, 2},
    {"MELEEBARRAGE", kOnce, 2},
    {"MELEEFLANKLEFT", kOnce, 2},
    {"MELEEFLANKRIGHT", kOnce, 2},
    {"BLOCKIMPACT", kOnce, 2},
};

// These pointers also serve as flags: null means not built yet, and StaticStartup tests them to
// decide what to make. Anything that frees one has to set it back to null.
gmActorSargeStaticData* gmActorSarge::s_setupData = nullptr;
gmDismemberSetup* gmActorSarge::s_explosionSetup = nullptr;
utSteeringPath_StaticData* gmActorSarge::s_patrolSteeringData = nullptr;
utSteeringPath_StaticData* gmActorSarge::s_alertSteeringData = nullptr;
utSteeringPath_StaticData* gmActorSarge::s_shuffleSteeringData = nullptr;
gmMeleeSwordChargePublicData* gmActorSarge::s_meleeSwordChargeData = nullptr;
gmMeleeSwordLungePublicData* gmActorSarge::s_meleeSwordLungeData = nullptr;
gmMeleeSwordJumpPublicData* gmActorSarge::s_swordSlashDownData = nullptr;
gmMeleeFlankPublicData* gmActorSarge::s_meleeFlankLeftData = nullptr;
gmMeleeFlankPublicData* gmActorSarge::s_meleeFlankRightData = nullptr;
gmMeleeBarragePublicData* gmActorSarge::s_meleeBarrageData = nullptr;
gmTumbleRollPublicData* gmActorSarge::s_tumbleRollData = nullptr;
gmSimpleAnimStaticData* gmActorSarge::s_squadHaltOrderData = nullptr;
gmSimpleAnimStaticData* gmActorSarge::s_squadAttackOrderData = nullptr;
gmShadelingShieldStaticData* gmActorSarge::s_shieldData = nullptr;

void gmActorSarge::StaticStartup() {
  // The shared data is built once and then kept over later calls, so the node indices below are
  // looked up only the first time. They come from the prototype; without one the lookups are
  // skipped.
  if (s_setupData == nullptr) {
    s_setupData = new gmActorSargeStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                             c_animTable, Anim_Count);
    s_setupData->m_shadowSpotSize = c_shadowSpotSize;
    s_setupData->SetNodes(c_centreNodeName, c_gunNodeName, c_headNodeName);
    if (anAnimationActor* prototype = s_setupData->GetPrototypeActor()) {
      gmRagDollManager::ApplySource(prototype);
      s_setupData->m_leftHandNode = prototype->GetNodeIndex(qorString(c_leftHandNodeName));
      s_setupData->m_missilePackNode = prototype->GetNodeIndex(qorString(c_missilePackNodeName));
      s_setupData->m_gunNode = s_setupData->m_fireNode;
    }
  }
  // The sword-trail pool is the level's: looked up again at each level.
  s_setupData->m_trailPool = dynamic_cast<gmActorSargeStaticData::TrailPool*>(gmEffectInstancePoolManager::GetPool(0));
  // The pool is null both when there is no pool at index 0 and when that pool is of another type,
  // since dynamic_cast gives null in either case. The sword records then simply carry a null pool.
  if (s_setupData->m_trailPool != nullptr)
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorSarge: sword trails from a pool of %d\n",
                                                                s_setupData->m_trailPool->GetCount()));
  else
    qorPlatformOutputDebugString("gmActorSarge: no sword-trail pool\n");
  // The lookup is repeated on each call until it succeeds, so a call made before the explosion
  // manager exists does no harm to a later one. Bodies get the value that stands when their
  // SetupCommands runs.
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(c_explosionSetupName, c_prototypeName,
                                                                                  c_explosionEffect, c_limbEffect);
  // The patrol pointer stands for all three steering records: they are made together here and
  // freed together in StaticShutdown.
  if (s_patrolSteeringData == nullptr) {
    s_patrolSteeringData = utSteeringPath_StaticData::New(6.3f, 15.0f, 1.5707964f, 3.4e37f, 2.0f, 0.4f, 8.0f, 0.1f);
    s_alertSteeringData = utSteeringPath_StaticData::New(24.0f, 30.0f, 7.5398226f, 140.0f, 4.0f, 0.5f, 9.0f, 0.1f);
    s_shuffleSteeringData = utSteeringPath_StaticData::New(5.4f, 15.0f, 7.5398226f, 140.0f, 4.0f, 0.5f, 8.0f, 0.1f);
  }
  // The charge record stands for all the move records below, down to the shield's. A new record
  // made in this branch also has to be freed and nulled in StaticShutdown, or the next startup
  // would replace it without freeing it.
  if (s_meleeSwordChargeData == nullptr) {
    const std::int16_t hand = s_setupData->m_leftHandNode;
    gmActorSargeStaticData::TrailPool* pool = s_setupData->m_trailPool;
    s_meleeSwordChargeData = new gmMeleeSwordChargePublicData();
    SwordCommon(*s_meleeSwordChargeData, hand, pool);
    s_meleeSwordChargeData->runAnim = Anim_Run;
    s_meleeSwordChargeData->attackAnim = Anim_MeleeFinish;
    s_meleeSwordChargeData->recoverAnim = Anim_MeleeShuffle;
    s_meleeSwordChargeData->attackStartOffset = 0.55f;
    // The phase times have to rise in the order the charge goes through them: the run ends at
    // 0.51, the hold is at 0.86, the strike at 1.01 and the follow-through ends at 1.06.
    s_meleeSwordChargeData->runEndTime = 0.51f;
    s_meleeSwordChargeData->holdTime = 0.86f;
    s_meleeSwordChargeData->strikeTime = 1.01f;
    s_meleeSwordChargeData->followThroughEndTime = 1.06f;
    s_meleeSwordLungeData = new gmMeleeSwordLungePublicData();
    SwordCommon(*s_meleeSwordLungeData, hand, pool);
    s_meleeSwordLungeData->runAnim = Anim_Run;
    s_meleeSwordLungeData->thrustAnim = Anim_MeleeThrust;
    s_meleeSwordLungeData->recoverAnim = Anim_MeleeShuffle;
    s_meleeSwordLungeData->runEndTime = 0.1f;
    s_meleeSwordLungeData->thrustHoldTime = 0.52f;
    s_swordSlashDownData = new gmMeleeSwordJumpPublicData();
    SwordCommon(*s_swordSlashDownData, hand, pool);
    // The leap plays the same finishing row as the charge but with its own times, so a change to
    // that clip means retiming both records.
    s_swordSlashDownData->attackAnim = Anim_MeleeFinish;
    s_swordSlashDownData->recoverAnim = Anim_MeleeShuffle;
    s_swordSlashDownData->leapTime = 0.56f;
    s_swordSlashDownData->strikeTime = 0.86f;
    s_swordSlashDownData->landTime = 1.02f;
    // Both flanks share their timing and differ only in the animation and the left flag. The
    // circling runs from 0.3 to 0.47 and the sword is on from 0.76 to 1.04, so the blow falls
    // after the circling has ended.
    for (bool left : {true, false}) {
      auto* flank = new gmMeleeFlankPublicData();
      SwordCommon(*flank, hand, pool);
      flank->flankAnim = left ? Anim_MeleeFlankLeft : Anim_MeleeFlankRight;
      flank->recoverAnim = Anim_MeleeShuffle;
      flank->circleStartTime = 0.3f;
      flank->circleEndTime = 0.47f;
      flank->swordOnTime = 0.76f;
      flank->swordOffTime = 1.04f;
      flank->left = left;
      (left ? s_meleeFlankLeftData : s_meleeFlankRightData) = flank;
    }
    s_meleeBarrageData = new gmMeleeBarragePublicData();
    SwordCommon(*s_meleeBarrageData, hand, pool);
    s_meleeBarrageData->barrageAnim = Anim_MeleeBarrage;
    s_meleeBarrageData->recoverAnim = Anim_MeleeShuffle;
    // These times interlock with the sword-on times below: the sword comes on at 0.24, 0.84 and
    // 1.71, and those strikes end at 0.61, 1.33 and 2.25. The fourth comes on at 3.08, inside the
    // lunge from 2.43 to 3.17. Moving one time means checking its partner.
    s_meleeBarrageData->strike1EndTime = 0.61f;
    s_meleeBarrageData->strike2EndTime = 1.33f;
    s_meleeBarrageData->strike3EndTime = 2.25f;
    s_meleeBarrageData->stepTime = 1.77f;
    s_meleeBarrageData->spareTime = 1.8f;
    s_meleeBarrageData->lungeStartTime = 2.43f;
    s_meleeBarrageData->lungeEndTime = 3.17f;
    const float swordOn[4] = {0.24f, 0.84f, 1.71f, 3.08f};
    std::copy(std::begin(swordOn), std::end(swordOn), s_meleeBarrageData->swordOnTimes);
    s_tumbleRollData = new gmTumbleRollPublicData();
    s_tumbleRollData->rightRollAnim = Anim_RollRight;
    s_tumbleRollData->leftRollAnim = Anim_RollLeft;
    s_tumbleRollData->recoverAnim = Anim_MeleeShuffle;
    s_tumbleRollData->travelStartTime = 0.4f;
    s_tumbleRollData->travelEndTime = 0.9f;
    s_squadHaltOrderData = new gmSimpleAnimStaticData{Anim_NeutralHalt, gmSoundID_None};
    s_squadAttackOrderData = new gmSimpleAnimStaticData{Anim_AlertPoint, gmSoundID_None};
    s_shieldData = new gmShadelingShieldStaticData();
    s_shieldData->raiseAnim = Anim_BlockUp;
    // Update watches for this same row to switch the block's collision on. If the hold used
    // another row, the soldier would take the stance without the reflecting sphere unless Update
    // changed too.
    s_shieldData->holdAnim = Anim_BlockIdle;
    // There is no row for lowering the guard in the table, and -1 is the id for no animation, as
    // in GetAnim.
    s_shieldData->lowerAnim = -1;
    s_shieldData->blockImpactAnim = Anim_BlockImpact;
    s_shieldData->blockImpactSpeed = 2.0f;
  } else {
    // The records outlive a level but the trail pool does not, so only that pointer is renewed;
    // otherwise they would keep pointing at the former pool. Each record filled by SwordCommon has
    // to be in this list.
    for (gmMeleeSwordCommonData* r : std::initializer_list<gmMeleeSwordCommonData*>{
             s_meleeSwordChargeData, s_meleeSwordLungeData, s_swordSlashDownData, s_meleeFlankLeftData,
             s_meleeFlankRightData, s_meleeBarrageData})
      r->motionTrailPool = s_setupData->m_trailPool;
  }
}

void gmActorSarge::StaticShutdown() {
  // Deleting a null pointer does nothing, so this also works when startup never ran or built only
  // some of the records. Setting the pointers to null afterwards lets StaticStartup build
  // everything again.
  delete s_setupData;
  s_setupData = nullptr;
  // Only forgotten, not deleted, because it was obtained from the explosion manager rather than
  // made here.
  s_explosionSetup = nullptr;
  delete s_patrolSteeringData;
  delete s_alertSteeringData;
  delete s_shuffleSteeringData;
  s_patrolSteeringData = s_alertSteeringData = s_shuffleSteeringData = nullptr;
  delete s_meleeSwordChargeData;
  delete s_meleeSwordLungeData;
  delete s_swordSlashDownData;
  delete s_meleeFlankLeftData;
  delete s_meleeFlankRightData;
  delete s_meleeBarrageData;
  delete s_tumbleRollData;
  delete s_squadHaltOrderData;
  delete s_squadAttackOrderData;
  delete s_shieldData;
  s_meleeSwordChargeData = nullptr;
  s_meleeSwordLungeData = nullptr;
  s_swordSlashDownData = nullptr;
  s_meleeFlankLeftData = s_meleeFlankRightData = nullptr;
  s_meleeBarrageData = nullptr;
  s_tumbleRollData = nullptr;
  s_squadHaltOrderData = s_squadAttackOrderData = nullptr;
  s_shieldData = nullptr;
  // The resolved indices belong to the data just freed, so they are cleared for the next startup
  // to resolve afresh.
  for (gmProceduralAnimData& entry : gmActorSargeImpl::s_proceduralTable)
    entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorSarge::gmActorSarge() : gmActorShadeling(gmActorGruntForm::DataOrNone(s_setupData)) {
  // Made here rather than in Startup, so the pointer can be used for the body's whole life; its
  // shape and material follow in Startup.
  m_blockCollision = new plCollisionHelper();
}

gmActorSarge::~gmActorSarge() {
  // The body owns its two launchers and the block collision directly. The commands are handed to
  // AddCommand and are not deleted here.
  delete m_missileLauncher;
  delete m_flareLauncher;
  delete m_blockCollision;
}

anAnimationActor* gmActorSarge::MakeAnimationActor() {
  return MakeFigureOrBareNode(s_setupData);
}

void gmActorSarge::Startup() {
  gmActorShadeling::Startup();
  // The mixer has to be in place before SetupCommands, which asks for it to decide which commands
  // this body gets. When none can be made the body still works, but with fewer commands.
  if (gmAnimationMixer* mixer =
          gmActorGruntForm::MakeMixer(GetAnimationActor(), s_setupData, c_animTable, Anim_Count)) {
    mixer->SetupProceduralAnimations(gmActorSargeImpl::s_proceduralTable, gmActorSargeImpl::c_proceduralCount);
    SetMixer(mixer);
  }
  // Weapons come before commands, because the looping attack and the flare command take the
  // launcher pointers while they are being set up.
  SetupWeapons();
  SetupCommands();
  // The sphere is centred on its own origin, so the translation that Update gives it is exactly
  // where it stands.
  m_blockCollision->Setup(plCollisionModelSphere(mlVector3DZero, c_blockRadius),
                          gmCollisionMaterial::s_cmReflectionShield);
}

anAnimationActorNodeData* gmActorSarge::GetMainWeaponNode() const {
  anAnimationActor* actor = GetAnimationActor();
  // The index was looked up on the prototype, but this body may have been made as a bare node with
  // fewer nodes. Both ends are checked, so a missing node gives null instead of a read past the
  // figure's nodes.
  if (actor == nullptr || s_setupData == nullptr || s_setupData->m_missilePackNode < 0 ||
      s_setupData->m_missilePackNode >= actor->GetNodeCount())
    return nullptr;
  return actor->GetNodeData(s_setupData->m_missilePackNode);
}

void gmActorSarge::SetupWeapons() {
  m_missileLauncher = new gmActorWeapon(this);
  gmActorWeaponSetup* missiles = m_missileLauncher->GetSetup();
  missiles->weaponType = gmWeaponTypes::WeaponType_MissileSarge;
  // -1 means no muzzle node. DoInitialise checks the index against the figure and leaves the
  // launcher uninitialised if it does not fit.
  missiles->muzzleNodeIndex = s_setupData != nullptr ? s_setupData->m_missilePackNode : -1;
  // A quarter turn in radians, with the aim worked out in the pack node's own frame; the flare
  // launcher below aims in the world's frame and has an angle of 0.
  missiles->muzzleConstraintAngle = 1.5707964f;
  missiles->aimMode = gmActorWeaponSetup::AimMode_NodeLocal;
  missiles->muzzleOffset = mlVector3D(0.0f, 0.6f, -1.0f);
  m_flareLauncher = new gmActorWeaponBallistic(this);
  gmActorWeaponSetup* flare = m_flareLauncher->GetSetup();
  flare->weaponType = gmWeaponTypes::WeaponType_Flare;
  flare->muzzleNodeIndex = s_setupData != nullptr ? s_setupData->m_leftHandNode : -1;
  flare->muzzleConstraintAngle = 0.0f;
  flare->aimMode = gmActorWeaponSetup::AimMode_World;
  flare->muzzleOffset = mlVector3D(1.8f, 0.0f, 0.0f);
}

void gmActorSarge::SetupCommands() {
  // Null for a body without its figure. The commands that depend on the mixer are then left out,
  // while moving, shooting, turning and dying are still added.
  gmAnimationMixer* mixer = GetMixer();
  auto* run = new gmMoveBiped(this, s_alertSteeringData);
  {
    gmMoveBipedStaticData& d = run->GetStaticData();
    d.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Run;
    d.anims[gmMoveBipedStaticData::Anim_SidestepRight] = Anim_StrafeR;
    d.anims[gmMoveBipedStaticData::Anim_SidestepLeft] = Anim_StrafeL;
    d.anims[gmMoveBipedStaticData::Anim_Stop] = Anim_MeleeShuffle2;
    d.weapons[0] = nullptr;
    d.footstepSound = gmSoundID_BadBot_Footstep_Heavy;
    // The count must equal the number of times listed in the next line, since the array carries no
    // length of its own.
    d.footstepCountWalk = 2;
    d.footstepTimesWalk = Times({0.08f, 0.39f});
    d.surfaceFootsteps = true;
  }
  AddCommand(run);
  m_alertMoveCommand = run;
  auto* walk = new gmMoveBiped(this, s_patrolSteeringData);
  {
    gmMoveBipedStaticData& d = walk->GetStaticData();
    d.anims[gmMoveBipedStaticData::Anim_Walk] = Anim_Walk;
    d.anims[gmMoveBipedStaticData::Anim_Stop] = Anim_Neutral;
    d.footstepSound = gmSoundID_BadBot_Footstep_Light;
    d.footstepCountWalk = 2;
    d.footstepTimesWalk = Times({0.0f, 0.5f});
    d.surfaceFootsteps = true;
  }
  AddCommand(walk);
  m_patrolMoveCommand = walk;
  // Called only once both the alert and the patrol move commands are stored, as it has the two to
  // choose from.
  CorrectMoveCommand();
  m_shuffleCommand = new gmShuffleBiped(this, s_shuffleSteeringData);
  {
    gmShuffleBipedStaticData& d = m_shuffleCommand->GetStaticData();
    d.anims[gmShuffleBipedStaticData::Anim_Forwards] = Anim_ShuffleStraight1;
    d.anims[gmShuffleBipedStaticData::Anim_Backwards] = Anim_ShuffleStraight2;
    d.anims[gmShuffleBipedStaticData::Anim_Left] = Anim_ShuffleSide1;
    d.anims[gmShuffleBipedStaticData::Anim_Right] = Anim_ShuffleSide2;
    d.anims[gmShuffleBipedStaticData::Anim_Stop] = Anim_MeleeShuffle2;
    // The two straight rows name one clip, and so do the two side rows, which is why both pairs
    // are marked as shared. The flags below say which direction of each pair plays the clip
    // forwards: backwards for the straight pair, right for the side pair.
    d.sharedForwardBackward = true;
    d.forwardPlaysForwards = false;
    d.sharedLeftRight = true;
    d.rightPlaysForwards = true;
    d.forwardBackwardSpeed = 8.1f;
    d.sidewaysSpeed = 3.0f;
    d.animRateScale = 1.5f;
    d.turnRateScale = 0.3f;
    d.footstepSound = gmSoundID_BadBot_Footstep_Heavy;
    d.footstepCount = 2;
    d.footstepTimes = Times({0.0f, 0.37f});
    d.extraFlag = true;
  }
  AddCommand(m_shuffleCommand);
  AddDropFromSkyCommand(Anim_JumpArc, Anim_JumpLand, 0.1f);
  AddJumpCommand(Anim_JumpTakeOff, Anim_JumpArc, Anim_JumpLand, 0.1f);
  m_shieldCommand = new gmShadelingShield(this, s_shieldData);
  AddCommand(m_shieldCommand);
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(0, Anim_Neutral);
  m_idleCommand->SetAnimID(1, Anim_Neutral);
  m_idleCommand->SetAnimID(2, Anim_MeleeShuffle);
  AddCommand(m_idleCommand);
  m_loopingAttack = new gmAttackLooping(this);
  {
    gmAttackLoopingSetup& s = *m_loopingAttack->GetSetup();
    // The looping attack is added even without a mixer, so the firing animation has to be -1 there
    // rather than a row that nothing could play.
    s.fireAnim = mixer != nullptr ? Anim_MissileShoot : -1;
    s.fireAnimSpeed = 1.0f;
    s.aimAnim = -1;
    s.turnAnimPositive = Anim_MeleeShuffle2;
    s.turnAnimNegative = Anim_MeleeShuffle2;
    s.aimHoldAnim = Anim_MeleeShuffle2;
    s.idleAnim = Anim_MeleeShuffle2;
    s.extraAnim = -1;
    s.releaseTime = 0.9f;
    s.weapons[0] = m_missileLauncher;
    s.ownerValue = gmSoundID_Rocket;
  }
  AddCommand(m_loopingAttack);
  // Both attack slots hold the same command, and GetAttackCommand returns it for any index, so the
  // two ways of asking agree.
  m_attackCommands[0] = m_loopingAttack;
  m_attackCommands[1] = m_loopingAttack;
  auto* turn = new gmShadelingTurn(this);
  turn->Data().turnSpeed = 6.2831855f;
  // Left and right turns deliberately use the same id: the table has no turning clips, so the side
  // shuffle covers both.
  turn->Data().leftTurnAnim = Anim_ShuffleSide1;
  turn->Data().rightTurnAnim = Anim_ShuffleSide1;
  turn->Data().meleeTurnAnim = Anim_MeleeShuffle;
  AddCommand(turn);
  m_turnCommand = turn;
  m_searchCommand = new gmSearchCommand_Animated(this);
  m_searchCommand->SetAnims(Anim_Search, Anim_AlertLeft, Anim_AlertRight);
  AddCommand(m_searchCommand);
  AddMeleeHitReactionCommand(-1, Anim_ImpactRear, Anim_ImpactFront, Anim_ImpactR, Anim_ImpactL,
                             gmShadelingMeleeHitReaction::c_noLimit);
  // The slots and the table must be the ones the mixer was given in Startup, so that the death
  // finds the ragdoll and the burst where the mixer has them.
  AddDeathCommand(-1, c_ragdollSlot, c_explosionSlot, s_explosionSetup, gmActorSargeImpl::s_proceduralTable,
                  gmActorSargeImpl::c_proceduralCount);
  if (mixer != nullptr) {
    AddAlertCommand(Anim_Alert1, gmSoundID_MediumGrunt_Exclame);
    // The sword thrust: its blow on the left hand, its trail along the blade.
    m_punchCommand = new gmPunchCommand(this);
    gmPunchCommand::PunchData& d = *m_punchCommand->GetData();
    d.punchAnim = Anim_MeleeThrust;
    d.followOnAnim = Anim_MeleeShuffle;
    d.swingSound = gmSoundID_Sarge_Sword_Swipe;
    d.swingPriority = 4;
    // The swipe falls inside the hit window, which is open from 0.28 to 0.5.
    d.swingTime = 0.33f;
    d.hit.windowStart = 0.28f;
    d.hit.windowEnd = 0.5f;
    d.hit.strikingNode = s_setupData != nullptr ? s_setupData->m_leftHandNode : -1;
    d.hit.radius = 1.2f;
    d.hit.shakeStrength = 0.0f;
    // The blow is centred 3.5 along the blade with a radius of 1.2, so along the blade it covers
    // 2.3 to 4.7: the outer half and just past the tip at 4.5.
    d.hit.strikeOffset = mlVector3D(3.5f, 0.0f, 0.0f);
    d.hit.trailStart = c_bladeStart;
    d.hit.trailEnd = c_bladeEnd;
    d.meleeType = 5;
    d.turnToTarget = true;
    d.motionTrail = true;
    d.trailPool = s_setupData != nullptr ? s_setupData->m_trailPool : nullptr;
    AddCommand(m_punchCommand);
  }
  // The sword moves and the roll play through the mixer: a body without its figure has none of them.
  if (mixer != nullptr) {
    m_swordLeapCommand = new gmMeleeSwordJumpCommand(this, s_swordSlashDownData);
    AddCommand(m_swordLeapCommand);
  }
  AddKnockDownCommand(-1, Anim_GetBackUpF, Anim_GetBackUpB, c_ragdollSlot, Anim_MeleeShuffle2);
  m_reinforcementCommand = new gmCommand_TriggerLinkedCreatures(this);
  m_reinforcementCommand->Data().animation = Anim_MeleeShuffle2;
  m_reinforcementCommand->Data().duration = 0.1f;
  AddCommand(m_reinforcementCommand);
  m_flareCommand = new gmSignalFlareCommand(this);
  m_flareCommand->Data().animation = Anim_Flare;
  // Needs the launcher made in SetupWeapons; setting up the commands first would store a pointer
  // that is not ready.
  m_flareCommand->Data().weapon = m_flareLauncher;
  m_flareCommand->Data().fireTime = 0.75f;
  AddCommand(m_flareCommand);
  if (mixer != nullptr) {
    m_swordChargeCommand = new gmMeleeSwordChargeCommand(this, s_meleeSwordChargeData);
    AddCommand(m_swordChargeCommand);
    m_swordLungeCommand = new gmMeleeSwordLungeCommand(this, s_meleeSwordLungeData);
    AddCommand(m_swordLungeCommand);
    m_flankLeftCommand = new gmMeleeFlankCommand(this, s_meleeFlankLeftData);
    AddCommand(m_flankLeftCommand);
    m_flankRightCommand = new gmMeleeFlankCommand(this, s_meleeFlankRightData);
    AddCommand(m_flankRightCommand);
    m_barrageCommand = new gmMeleeBarrageCommand(this, s_meleeBarrageData);
    AddCommand(m_barrageCommand);
    m_tumbleRollCommand = new gmTumbleRollCommand(this, s_tumbleRollData);
    AddCommand(m_tumbleRollCommand);
  }
  // The squad's gestures play through the mixer: a body without its figure gives none.
  if (mixer != nullptr) {
    m_squadHaltCommand = new gmSimpleAnim(this, s_squadHaltOrderData);
    AddCommand(m_squadHaltCommand);
    m_squadAttackCommand = new gmSimpleAnim(this, s_squadAttackOrderData);
    AddCommand(m_squadAttackCommand);
  }
}

gmCommandBase* gmActorSarge::GetCommand(CommandIndex index) {
  // The class's own command numbers are compared as plain integers, since they are not enumerators
  // of CommandIndex. A number with no case gives null, which the caller must take as no such
  // command.
  switch (static_cast<int>(index)) {
    case Command_SignalFlare:
      return m_flareCommand;
    case Command_Reinforcements:
      return m_reinforcementCommand;
    case Command_SwordCharge:
      return m_swordChargeCommand;
    case Command_SwordLunge:
      return m_swordLungeCommand;
    case Command_Unused:
      // Asking for this number counts as a programming error: the creature's id is logged and the
      // program stopped. The case has no return, so it relies on the fatal call not coming back;
      // otherwise control would run on into the punch case.
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmActorSarge: %d has no command 33\n", ObjectID(GetCreature())));
      qorFatalErrorMinimal();
    case Command_Punch:
      return m_punchCommand;
    case Command_SwordLeap:
      return m_swordLeapCommand;
    case Command_FlankLeft:
      return m_flankLeftCommand;
    case Command_FlankRight:
      return m_flankRightCommand;
    case Command_Barrage:
      return m_barrageCommand;
    case Command_TumbleRoll:
      return m_tumbleRollCommand;
    case Command_SquadHalt:
      return m_squadHaltCommand;
    case Command_SquadAttack:
      return m_squadAttackCommand;
    default:
      return nullptr;
  }
}

gmCommandBase* gmActorSarge::GetShuffleCommand() {
  return m_shuffleCommand;
}

gmCommandBase* gmActorSarge::GetAttackCommand(int) {
  return m_loopingAttack;
}

gmCommandBase* gmActorSarge::GetTumbleRollCommand() {
  return m_tumbleRollCommand;
}

void gmActorSarge::UpdateAnimations(float dt) {
  // The mixer takes the place of the base class's animation update rather than adding to it, so
  // just one of the two advances the figure in a step.
  if (gmAnimationMixer* mixer = GetMixer())
    mixer->UpdateAnimation(dt);
  else
    gmActorShadeling::UpdateAnimations(dt);
}

int gmActorSarge::GetAnim(int index) {
  // Ids are row numbers already, so a valid one comes back unchanged: 0 gives 0, while Anim_Count
  // and negative numbers give -1.
  return index >= 0 && index < Anim_Count ? index : -1;
}

void gmActorSarge::StartAnim(int index, float, bool) {
  // The second and third arguments are ignored and the default start description is used. Without
  // a mixer the call does nothing, so callers need not check for a figure first.
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorSarge::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

void gmActorSarge::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  const anAnimationActor* figure = GetAnimationActor();
  // A launcher is initialised only if its muzzle node exists on this body's figure, which rules
  // out -1 as well as a bare node with too few nodes.
  auto carries = [figure](const gmActorWeapon* weapon) {
    const int node = weapon->GetSetup()->muzzleNodeIndex;
    return figure != nullptr && node >= 0 && node < figure->GetNodeCount();
  };
  if (carries(m_missileLauncher)) m_missileLauncher->Initialise(creature, nullptr);
  if (carries(m_flareLauncher)) m_flareLauncher->Initialise(creature, nullptr);
  // The collision carries the creature of this use of the body, so it is set again each time the
  // body is taken up.
  m_blockCollision->SetUserData(creature);
  // A new use starts with the block lowered. If it is down already this returns at once and writes
  // no debug line.
  SetBlockLive(false);
  StandBreathing();
}

void gmActorSarge::DoUninitialise() {
  // Lowered first, because the debug line reads the creature and the model centre, which should
  // still be those of the use that is ending.
  SetBlockLive(false);
  // Both launchers are uninitialised even if DoInitialise passed one over, so this call has to be
  // harmless on a launcher that was not initialised.
  m_missileLauncher->Uninitialise();
  m_flareLauncher->Uninitialise();
  gmActorShadeling::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}

void gmActorSarge::SetBlockLive(bool live) {
  // Update calls this every step, so only a change of state goes further. That keeps the collision
  // from being switched repeatedly and gives one debug line for each raise or lowering.
  if (live == m_blockLive) return;
  m_blockLive = live;
  if (live) {
    // m_blockLive records the stance even where collisions are not running; only the switching on
    // depends on the collision manager.
    if (plCollisionManager::IsRunning()) m_blockCollision->Enable();
  } else {
    m_blockCollision->Disable();
  }
  const mlVector3D at = GetModelCentre();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmActorSarge.block %d %s at (%.2f, %.2f)\n",
                                                              ObjectID(GetCreature()), live ? "raised" : "lowered",
                                                              static_cast<double>(at.x), static_cast<double>(at.y)));
}

void gmActorSarge::Update(float dt) {
  gmCreatureAI* creature = GetAICreature();
  gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // Done before the base update, so a shot fired during it aims at the enemy known now. With no
  // enemy interest the launchers keep the last one they were given.
  if (knows != nullptr && knows->GetEnemyInterest() != nullptr) {
    m_missileLauncher->GetInterest()->SetInterest(knows->GetEnemyInterest());
    m_flareLauncher->GetInterest()->SetInterest(knows->GetEnemyInterest());
  }
  gmActorShadeling::Update(dt);
  gmAnimationMixer* mixer = GetMixer();
  // Read after the base update, so it reflects the animations as they stand after this step. Only
  // the hold row counts: raising the guard does not bring up the sphere by itself.
  const bool holding = mixer != nullptr && mixer->IsPlaying(Anim_BlockIdle);
  const bool dying = creature != nullptr && creature->IsStateFlagSet(c_dyingFlag);
  // Dying overrides the stance, so the sphere goes down even if the hold animation is still
  // playing.
  SetBlockLive(holding && !dying);
  if (m_blockLive) {
    m_blockCollision->transform.SetRotation(mlQuaternionIdentity);
    // The sphere is moved to the model centre each step while it is live, or it would stay behind
    // as the body moves. A sphere looks the same from all sides, so the rotation can stay at
    // identity.
    m_blockCollision->transform.SetTranslation(GetModelCentre());
  }
}
