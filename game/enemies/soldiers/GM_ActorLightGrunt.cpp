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
#include "game/enemies/commands/GM_PunchCommand.h"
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

#include <iterator>

namespace {

// The type's procedural controllers; their indexes are resolved by the first body of a level that needs them
// (the dismemberment's controller is made when a body first dies).
gmProceduralAnimData s_proceduralTable[] = {
    {gmAnimationSourceDismember::c_name, gmActorLightGrunt::c_explosionSlot, gmProceduralAnimData::c_unresolved},
    {gmRagDollManager::c_sourceName, gmActorLightGrunt::c_ragdollSlot, gmProceduralAnimData::c_unresolved},
};
constexpr int c_proceduralCount = static_cast<int>(std::size(s_proceduralTable));

constexpr anAnimationPlaybackType kLoop = anAnimationPlaybackType_Loop;
constexpr anAnimationPlaybackType kOnce = anAnimationPlaybackType_Hold;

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
  if (gmAnimationMixer* mixer = gmActorGruntForm::MakeMixer(GetAnimationActor(), m_typeData, c_animTable, Anim_Count)) SetMixer(mixer);
  SetupWeapons();
  SetupCommands();
}

void gmActorLightGrunt::SetupCommands() {
  gmAnimationMixer* mixer = GetMixer();
  // One walk, patrolling or alert.
  gmMoveBiped* walk = gmActorGruntForm::AddWalk(*this, &GetWalkTuning(), c_footstepSound, Anim_Walk);
  m_patrolMoveCommand = walk;
  m_alertMoveCommand = walk;
  CorrectMoveCommand();
  auto* gun = new gmAttackSimpleGun(this);
  gun->GetSetup()->shotCount = gmActorGruntForm::c_gunShots;
  gun->GetSetup()->weapons[0] = m_mainWeapon;
  AddCommand(gun);
  m_attackCommands[0] = gun;
  gmAttackLooping* loop =
      gmActorGruntForm::AddLoopingAttack(*this, c_loopReleaseTime, Anim_Shoot, Anim_CombatIdle, Anim_MeleeIdle);
  loop->GetSetup()->weapons[0] = m_mainWeapon;
  m_attackCommands[1] = loop;
  // On the spot: a turn to the left plays "COMBATTURN180L", one to the right "COMBATTURN180R".
  auto* turn = new gmShadelingTurn(this);
  turn->Data().leftTurnAnim = Anim_CombatTurn180L;
  turn->Data().rightTurnAnim = Anim_CombatTurn180R;
  AddCommand(turn);
  m_turnCommand = turn;
  // Flinches by side, no knock-back.
  m_meleeHitReactionCommand = new gmShadelingMeleeHitReaction(this);
  gmShadelingMeleeHitReaction::HitReactionData& hit = *m_meleeHitReactionCommand->GetData();
  hit.knockBackAnim = -1;
  hit.behindAnim = Anim_ImpactRear;
  hit.frontAnim = Anim_ImpactFront;
  hit.rightAnim = Anim_ImpactRight;
  hit.leftAnim = Anim_ImpactLeft;
  AddCommand(m_meleeHitReactionCommand);
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = Anim_JumpLand;
  m_deathCommand->ragdollSlot = c_ragdollSlot;
  m_deathCommand->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr)
    m_deathCommand->SetExplosionSource(s_explosionSetup->source, s_proceduralTable, c_proceduralCount);
  AddCommand(m_deathCommand);
  if (mixer != nullptr) {
    m_alertCommand = new gmAlertCommand(this);
    m_alertCommand->GetStaticData()->anim = Anim_Alert1;
    AddCommand(m_alertCommand);
    // A punch over the raised gun, then "NEUTRAL"; it strikes with no node of the soldier's, so it swings
    // but places no damage sphere.
    m_punchCommand = new gmPunchCommand(this);
    gmPunchCommand::PunchData& punch = *m_punchCommand->GetData();
    punch.punchAnim = Anim_Alert1;
    punch.followOnAnim = Anim_Neutral;
    punch.hit.strikingNode = -1;
    AddCommand(m_punchCommand);
  }
  // Knocked down as a ragdoll it gets up face down or on its back.
  m_knockDownCommand = new gmKnockDownCommand(this);
  gmKnockDownCommand::KnockDownData& down = *m_knockDownCommand->GetData();
  down.knockDownAnim = -1;
  down.getUpFrontAnim = Anim_GetBackUpFront;
  down.getUpBackAnim = Anim_GetBackUpBack;
  down.ragdollSlot = c_ragdollSlot;
  down.resetAnim = Anim_MeleeIdle;
  AddCommand(m_knockDownCommand);
  // Jumps on "JUMPTAKEOFF", "JUMPARC", "JUMPLAND" and drops on the last two, landing with the sound of the
  // ground under it 0.1 s into the landing.
  m_jumpCommand = new gmShadelingJump(this);
  gmShadelingJump::JumpData& jump = *m_jumpCommand->GetData();
  jump.takeOffAnim = Anim_JumpTakeOff;
  jump.inAirAnim = Anim_JumpArc;
  jump.landingAnim = Anim_JumpLand;
  jump.sound = gmSoundID_BadBot_Jump_Land;
  jump.soundTime = c_landingSoundTime;
  jump.surfaceSound = true;
  AddCommand(m_jumpCommand);
  m_dropFromSkyCommand = new gmDropFromSkyCommand(this);
  gmDropFromSkyCommand::DropData& drop = *m_dropFromSkyCommand->GetData();
  drop.fallAnim = Anim_JumpArc;
  drop.landingAnim = Anim_JumpLand;
  drop.sound = gmSoundID_BadBot_Jump_Land;
  drop.soundTime = c_landingSoundTime;
  drop.surfaceSound = true;
  AddCommand(m_dropFromSkyCommand);
  m_idleCommand = new gmIdleCommand(this);
  m_idleCommand->SetAnimID(1, Anim_Neutral);
  m_idleCommand->SetAnimID(2, Anim_MeleeIdle2);
  AddCommand(m_idleCommand);
}

void gmActorLightGrunt::UpdateAnimations(float dt) {
  // The mixer drives the model once initialised; the animation manager leaves it alone.
  if (gmAnimationMixer* mixer = GetMixer()) mixer->UpdateAnimation(dt);
}

int gmActorLightGrunt::GetAnim(int index) {
  return index >= 0 && index < Anim_Count ? index : -1;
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
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr) return nullptr;
  if (anAnimationActorNodeData* gun = actor->GetNodeData(qorString(c_gunNodeName))) return gun;
  return gmActorGruntForm::FindMuzzleNode(*this);
}

void gmActorLightGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorShadeling::DoInitialise(position, orientation, creature);
  gmActorGruntForm::PlaceBody(*this, creature);
  // It stands breathing (idle type 1) until the AI gives it something to do.
  if (m_idleCommand != nullptr) {
    m_idleCommand->SetIdleType(1);
    m_idleCommand->Start();
  }
}

void gmActorLightGrunt::DoUninitialise() {
  gmActorShadeling::DoUninitialise();
  gmActorGruntForm::ReleaseBody(*this);
}
