#include "game/enemies/soldiers/GM_ActorLightGrunt.h"

#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"

#include <iterator>

namespace {

// The type's procedural controllers; their indexes are resolved by the first body of a level that needs them
// (the dismemberment's controller is made when a body first dies).
gmProceduralAnimData s_proceduralTable[] = {
    {gmAnimationSourceDismember::c_name, gmActorLightGrunt::c_explosionSlot, gmProceduralAnimData::c_unresolved},
    {gmRagDollManager::c_sourceName, gmActorLightGrunt::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

}  // namespace

gmActorTypeStaticData* gmActorLightGrunt::s_staticData = nullptr;
gmDismemberSetup* gmActorLightGrunt::s_explosionSetup = nullptr;

void gmActorLightGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = gmActorGruntForm::MakeStaticData("gmActorLightGrunt");
  if (s_explosionSetup == nullptr && gmShadelingExplosionManager::s_instance != nullptr)
    s_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(
        c_explosionSetupName, gmActorGruntForm::c_prototypeName, c_explosionEffect, c_limbEffect);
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
    : gmActorShadeling(gmActorGruntForm::DataOrNone(s_staticData)), m_typeData(s_staticData) {}

// The ragdoll controller belongs to the animation actor.
gmActorLightGrunt::~gmActorLightGrunt() = default;

gmAnimationControllerRagdoll* gmActorLightGrunt::GetRagdollController() const {
  return m_deathCommand != nullptr ? m_deathCommand->GetRagdollController() : nullptr;
}

const utSteeringPath_StaticData& gmActorLightGrunt::GetWalkTuning() {
  static const utSteeringPath_StaticData tuning = gmActorGruntForm::WalkTuning(c_walkSpeed, c_walkTurnRate);
  return tuning;
}

anAnimationActor* gmActorLightGrunt::MakeAnimationActor() {
  if (m_typeData != nullptr && m_typeData->GetPrototypeActor() != nullptr) return gmActorShadeling::MakeAnimationActor();
  return gmActorGruntForm::MakeBareAnimationActor();
}

void gmActorLightGrunt::Startup() {
  gmActorShadeling::Startup();
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), m_typeData)) SetMixer(mixer);
  SetupWeapons();
  SetupCommands();
}

void gmActorLightGrunt::SetupCommands() {
  const gmActorGruntForm::Commands body = gmActorGruntForm::AddCommands(*this);
  m_idleCommand = body.idle;
  m_alertCommand = body.alert;
  // The body's punch strikes with the hand at the raised right forearm: the blow hurts the robot, and the
  // friends around the soldier are spared by the melee handler.
  m_punchCommand = body.punch;
  m_attackCommands[0] = body.gun;
  body.gun->GetSetup()->weapons[0] = m_mainWeapon;
  // One walk, patrolling or alert.
  gmMoveBiped* walk = gmActorGruntForm::AddWalk(*this, &GetWalkTuning(), c_footstepSound);
  m_patrolMoveCommand = walk;
  m_alertMoveCommand = walk;
  CorrectMoveCommand();
  gmAttackLooping* loop = gmActorGruntForm::AddLoopingAttack(*this, c_loopReleaseTime);
  loop->GetSetup()->weapons[0] = m_mainWeapon;
  m_attackCommands[1] = loop;
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = gmActorGruntForm::Anim_Die;
  m_deathCommand->ragdollSlot = c_ragdollSlot;
  m_deathCommand->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr)
    m_deathCommand->SetExplosionSource(s_explosionSetup->source, s_proceduralTable, c_proceduralCount);
  AddCommand(m_deathCommand);
  // Flinches by side, no knock-back; knocked down as a ragdoll it gets up face down or on its back.
  m_meleeHitReactionCommand = new gmShadelingMeleeHitReaction(this);
  gmShadelingMeleeHitReaction::HitReactionData& hit = *m_meleeHitReactionCommand->GetData();
  hit.knockBackAnim = -1;
  hit.behindAnim = c_impactRearAnim;
  hit.frontAnim = c_impactFrontAnim;
  hit.rightAnim = c_impactRightAnim;
  hit.leftAnim = c_impactLeftAnim;
  AddCommand(m_meleeHitReactionCommand);
  m_knockDownCommand = new gmKnockDownCommand(this);
  gmKnockDownCommand::KnockDownData& down = *m_knockDownCommand->GetData();
  down.knockDownAnim = -1;
  down.getUpFrontAnim = c_getUpFrontAnim;
  down.getUpBackAnim = c_getUpBackAnim;
  down.ragdollSlot = c_ragdollSlot;
  down.resetAnim = c_knockDownResetAnim;
  AddCommand(m_knockDownCommand);
  // Jumps on "JUMPTAKEOFF", "JUMPARC", "JUMPLAND" and drops on the last two, landing with the sound of the
  // ground under it 0.1 s into the landing.
  m_jumpCommand = new gmShadelingJump(this);
  gmShadelingJump::JumpData& jump = *m_jumpCommand->GetData();
  jump.takeOffAnim = c_jumpTakeOffAnim;
  jump.inAirAnim = c_jumpArcAnim;
  jump.landingAnim = c_jumpLandAnim;
  jump.sound = gmSoundID_BadBot_Jump_Land;
  jump.soundTime = c_landingSoundTime;
  jump.surfaceSound = true;
  AddCommand(m_jumpCommand);
  m_dropFromSkyCommand = new gmDropFromSkyCommand(this);
  gmDropFromSkyCommand::DropData& drop = *m_dropFromSkyCommand->GetData();
  drop.fallAnim = c_jumpArcAnim;
  drop.landingAnim = c_jumpLandAnim;
  drop.sound = gmSoundID_BadBot_Jump_Land;
  drop.soundTime = c_landingSoundTime;
  drop.surfaceSound = true;
  AddCommand(m_dropFromSkyCommand);
}

void gmActorLightGrunt::UpdateAnimations(float dt) {
  // The mixer drives the model once initialised; the animation manager leaves it alone.
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
}

int gmActorLightGrunt::GetAnim(int index) {
  return index >= 0 && index < gmActorGruntForm::Anim_Count ? index : -1;
}

void gmActorLightGrunt::StartAnim(int index, float, bool) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StartAnim(index, c_defaultStartAnimDesc);
}

void gmActorLightGrunt::StopAnim(int index) {
  if (gmAnimationMixer* mixer = GetMixer()) mixer->StopAnim(index);
}

gmAttackLooping* gmActorLightGrunt::GetLoopingAttack() const {
  return static_cast<gmAttackLooping*>(m_attackCommands[1]);
}

bool gmActorLightGrunt::IsDead() const {
  if (gmActorSimple::IsDead()) return true;
  return GetHealth() <= 0.0f && (m_deathCommand == nullptr || !m_deathCommand->IsActive());
}

anAnimationActorNodeData* gmActorLightGrunt::GetMainWeaponNode() const {
  return gmActorGruntForm::FindMuzzleNode(*this);
}

void gmActorLightGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  gmActorGruntForm::StartIdle(m_idleCommand);
}

void gmActorLightGrunt::DoUninitialise() {
  gmActorShadeling::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}
