#include "game/enemies/soldiers/GM_ActorLightGrunt.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"

#include <algorithm>
#include <iterator>

namespace {

// The type's procedural controllers; their indexes are resolved by the first body of a level that needs them
// (the dismemberment's controller is made when a body first dies).
gmProceduralAnimData s_proceduralTable[] = {
    {gmAnimationSourceDismember::c_name, gmActorLightGrunt::c_explosionSlot, gmProceduralAnimData::c_unresolved},
    {gmRagDollManager::c_sourceName, gmActorLightGrunt::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

using gmShadelingPlayback::kLoop;
using gmShadelingPlayback::kOnce;

}  // namespace

// Rows 0 to 4, 8 and 20 repeat; the others play once and hold their last frame.
const gmAnimData gmActorLightGrunt::c_animTable[gmActorLightGrunt::Anim_Count] = {
    {"RUN", kLoop, 2},         {"NEUTRAL", kLoop, 2},        {"RUNSHOOT", kLoop, 2},       {"MELEEIDLE", kLoop, 2},
    {"COMBATIDLE", kLoop, 2},  {"SHOOT", kOnce, 2},          {"COMBATTURN180R", kOnce, 2}, {"COMBATTURN180L", kOnce, 2},
    {"WALK", kLoop, 2},        {"SEARCH", kOnce, 2},         {"ALERTLEFT", kOnce, 2},      {"ALERTRIGHT", kOnce, 2},
    {"IMPACTFRONT", kOnce, 2}, {"IMPACTREAR", kOnce, 2},     {"IMPACTL", kOnce, 2},        {"IMPACTR", kOnce, 2},
    {"ALERT1", kOnce, 2},      {"JUMPTAKEOFF", kOnce, 2},    {"JUMPARC", kOnce, 2},        {"JUMPLAND", kOnce, 2},
    {"MELEEIDLE", kLoop, 2},   {"DRAWGUN", kOnce, 2},        {"GETBACKUPF", kOnce, 2},     {"GETBACKUPB", kOnce, 2},
};

gmActorTypeStaticData* gmActorLightGrunt::s_staticData = nullptr;
gmDismemberSetup* gmActorLightGrunt::s_explosionSetup = nullptr;

void gmActorLightGrunt::StaticStartup() {
  if (s_staticData == nullptr) {
    s_staticData = new gmActorTypeStaticData("gmActorLightGrunt", c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                             c_animTable, Anim_Count);
    s_staticData->SetNodes(c_centreNodeName, c_gunNodeName, c_headNodeName);
  }
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(
        c_explosionSetupName, c_prototypeName, c_explosionEffect, c_limbEffect);
  if (s_staticData->GetPrototypeActor() != nullptr) gmRagDollManager::ApplySource(s_staticData->GetPrototypeActor());
}

void gmActorLightGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
  // The setup belongs to the level's explosion manager.
  s_explosionSetup = nullptr;
  for (gmProceduralAnimData& entry : s_proceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

gmActorLightGrunt::gmActorLightGrunt()
    : gmActorShadeling(gmActorGruntForm::DataOrNone(s_staticData)), m_typeData(s_staticData) {
  UseMixerAnimations(Anim_Count);
}

// The ragdoll controller belongs to the animation actor.
gmActorLightGrunt::~gmActorLightGrunt() = default;

gmAnimationControllerRagdoll* gmActorLightGrunt::GetRagdollController() const {
  return m_deathCommand != nullptr ? m_deathCommand->GetRagdollController() : nullptr;
}

const utSteeringPath_StaticData& gmActorLightGrunt::GetPatrolSteering() {
  static const utSteeringPath_StaticData record = MakeSteering(5.625f, 2.0943952f, 25.132742f, 2.25f, 0.4f, 5.5f);
  return record;
}

const utSteeringPath_StaticData& gmActorLightGrunt::GetAlertSteering() {
  static const utSteeringPath_StaticData record = MakeSteering(7.5f, 7.5398226f, 140.0f, 4.0f, 0.5f, 6.5f);
  return record;
}

anAnimationActor* gmActorLightGrunt::MakeAnimationActor() {
  return MakeFigureOrBareNode(m_typeData);
}

void gmActorLightGrunt::Startup() {
  gmActorShadeling::Startup();
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), m_typeData, c_animTable, Anim_Count)) SetMixer(mixer);
  SetupWeapons();
  SetupCommands();
  // The gun: it keeps its shots off friends and fires from its forearm, the muzzle offset along it.
  if (m_mainWeapon != nullptr) {
    gmActorWeaponSetup* setup = m_mainWeapon->GetSetup();
    setup->protectFriends = true;
    setup->aimMode = gmActorWeaponSetup::AimMode_World;
    setup->muzzleOffset = mlVector3D(c_gunOffsetX, c_gunOffsetY, c_gunOffsetZ);
  }
}

void gmActorLightGrunt::SetupWeapons() {
  gmActorShadeling::SetupWeapons();
  if (m_mainWeapon == nullptr) return;
  if (gmActorInterestPointInfo* aim = m_mainWeapon->GetInterest())
    aim->SetPredictionError(mlVector3D(c_aimErrorX, c_aimErrorY, c_aimErrorZ) *
                            gmActorInterestPointInfo::GetPredictionErrorDifficultyScale());
}

namespace {

// A run along paths on "RUN", shooting on "RUNSHOOT" and stopping on "MELEEIDLE".
gmMoveBiped* MakeRun(gmActorLightGrunt& body, const utSteeringPath_StaticData* steering, gmActorWeapon* weapon) {
  auto* run = new gmMoveBiped(&body, steering);
  gmMoveBipedStaticData& data = run->GetStaticData();
  data.anims[gmMoveBipedStaticData::Anim_Walk] = gmActorLightGrunt::Anim_Run;
  data.anims[gmMoveBipedStaticData::Anim_AimWalk] = gmActorLightGrunt::Anim_RunShoot;
  data.anims[gmMoveBipedStaticData::Anim_Stop] = gmActorLightGrunt::Anim_MeleeIdle;
  data.weapons[0] = weapon;
  data.footstepSound = gmActorLightGrunt::c_footstepSound;
  data.footstepCountWalk = 2;
  data.footstepTimesWalk = new float[2];
  std::copy(std::begin(gmActorLightGrunt::c_footFalls), std::end(gmActorLightGrunt::c_footFalls), data.footstepTimesWalk);
  data.minAnimRate = 0.2f;
  return run;
}

}  // namespace

void gmActorLightGrunt::SetupCommands() {
  gmAnimationMixer* mixer = GetMixer();
  // Both moves run the same cycles: only their steering tells a patrolling soldier from an alert one.
  if (m_alertMoveCommand == nullptr) {
    m_alertMoveCommand = MakeRun(*this, &GetAlertSteering(), m_mainWeapon);
    AddCommand(m_alertMoveCommand);
  }
  m_patrolMoveCommand = MakeRun(*this, &GetPatrolSteering(), m_mainWeapon);
  AddCommand(m_patrolMoveCommand);
  CorrectMoveCommand();
  if (m_attackCommands[0] == nullptr) {
    AddSingleShotGun(mixer != nullptr ? Anim_Shoot : -1, c_singleShots, c_shotReleaseTime);
  }
  // Drops on "JUMPARC" and lands on "JUMPLAND" with the sound of the ground under it 0.1 s into the landing.
  AddDropFromSkyCommand(Anim_JumpArc, Anim_JumpLand, c_landingSoundTime);
  gmAttackLooping* loop = new gmAttackLooping(this);
  gmAttackLoopingSetup& volley = *loop->GetSetup();
  volley.fireAnim = mixer != nullptr ? Anim_Shoot : -1;
  volley.aimAnim = Anim_DrawGun;
  volley.aimHoldAnim = Anim_CombatIdle;
  volley.idleAnim = Anim_MeleeIdle;
  volley.extraAnim = Anim_Neutral;
  volley.releaseTime = c_loopReleaseTime;
  volley.weapons[0] = m_mainWeapon;
  volley.ownerValue = 0;
  AddCommand(loop);
  m_attackCommands[1] = loop;
  // On the spot: a turn to the left plays "COMBATTURN180L", one to the right "COMBATTURN180R".
  AddTurnCommand(Anim_CombatTurn180L, Anim_CombatTurn180R);
  m_searchCommand = new gmSearchCommand_Animated(this);
  m_searchCommand->SetAnims(Anim_Search, Anim_AlertLeft, Anim_AlertRight);
  AddCommand(m_searchCommand);
  // Flinches by side, no knock-back.
  AddMeleeHitReactionCommand(-1, Anim_ImpactRear, Anim_ImpactFront, Anim_ImpactRight, Anim_ImpactLeft,
                             gmShadelingMeleeHitReaction::c_noLimit);
  AddDeathCommand(Anim_JumpLand, c_ragdollSlot, c_explosionSlot, s_explosionSetup, s_proceduralTable, c_proceduralCount);
  // (The alert needs its clip: a body without the model has none.)
  AddAlertCommand(Anim_Alert1, c_alertSound);
  // Jumps on "JUMPTAKEOFF", "JUMPARC", "JUMPLAND", landing as it drops.
  AddJumpCommand(Anim_JumpTakeOff, Anim_JumpArc, Anim_JumpLand, c_landingSoundTime);
  // Knocked down as a ragdoll it gets up face down or on its back.
  AddKnockDownCommand(-1, Anim_GetBackUpFront, Anim_GetBackUpBack, c_ragdollSlot, Anim_MeleeIdle);
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(1, Anim_Neutral);
  m_idleCommand->SetAnimID(2, Anim_MeleeIdle2);
  AddCommand(m_idleCommand);
  m_punchCommand = nullptr;
  m_meleeComboCommand = nullptr;
}

anAnimationActorNodeData* gmActorLightGrunt::GetMainWeaponNode() const {
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr) return nullptr;
  if (anAnimationActorNodeData* gun = actor->GetNodeData(qorString(c_gunNodeName))) return gun;
  return gmActorGruntForm::FindMuzzleNode(*this);
}

void gmActorLightGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  StandBreathing();
}

void gmActorLightGrunt::DoUninitialise() {
  gmActorShadeling::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}
