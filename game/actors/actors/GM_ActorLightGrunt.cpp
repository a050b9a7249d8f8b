/*
 * Gives the grunt's body a walk, a looping attack and a death of its own. StaticStartup makes the
 * type's shared data and asks for the burst setup, which Startup then uses when it builds each
 * body's commands. DoInitialise hands the looping attack the body's gun at each use. The bodies
 * share one procedural table, whose indexes are cleared at shutdown.
 */
#include "game/actors/actors/GM_ActorLightGrunt.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_ShadelingDeath.h"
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
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorLightGrunt");
  // Without an explosion manager the setup stays null, and Startup then gives the death no burst
  // source.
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
  // An index found in one level need not hold in the next, so each entry goes back to unresolved
  // and is looked up again.
  for (gmProceduralAnimData& entry : s_proceduralTable) entry.controllerIndex = gmProceduralAnimData::c_unresolved;
}

// The ragdoll controller belongs to the animation actor.
gmActorLightGrunt::~gmActorLightGrunt() = default;

gmAnimationControllerRagdoll* gmActorLightGrunt::GetRagdollController() const {
  return m_death != nullptr ? m_death->GetRagdollController() : nullptr;
}

// Built at the first call and kept from then on, so the address that Startup passes to AddWalk
// stays valid for as long as bodies use it.
const utSteeringPath_StaticData& gmActorLightGrunt::GetWalkTuning() {
  static const utSteeringPath_StaticData tuning = WalkTuning(c_walkSpeed, c_walkTurnRate);
  return tuning;
}

void gmActorLightGrunt::Startup() {
  gmActorGruntForm::Startup();
  m_walk = AddWalk(&GetWalkTuning(), c_footstepSound);
  m_loop = AddLoopingAttack(c_loopReleaseTime);
  SetGunWeaponType(gmWeaponTypes::WeaponType_LaserLG);
  m_death = new gmShadelingDeath(this);
  m_death->deathAnimation = Anim_Die;
  m_death->ragdollSlot = c_ragdollSlot;
  m_death->explosionSlot = c_explosionSlot;
  if (s_explosionSetup != nullptr)
    m_death->SetExplosionSource(s_explosionSetup->source, s_proceduralTable, c_proceduralCount);
  AddCommand(m_death);
}

// With health at 0 and the death command active the answer is false, so the body lasts while its
// death plays; at 0 with no active death it is true. The base is asked first, and its yes
// overrides both.
bool gmActorLightGrunt::IsDead() const {
  if (gmActorSimple::IsDead()) return true;
  return GetHealth() <= 0.0f && (m_death == nullptr || !m_death->IsActive());
}

gmCommandBase* gmActorLightGrunt::GetDeathCommand() {
  return m_death;
}

gmCommandBase* gmActorLightGrunt::GetAttackCommand(int index) {
  return index == 1 ? m_loop : gmActorGruntForm::GetAttackCommand(index);
}

void gmActorLightGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  // Done after the base has initialised the body and repeated at each use, so weapon slot 0
  // follows the gun the body has now.
  if (m_loop != nullptr) m_loop->GetSetup()->weapons[0] = GetWeapon();
}

gmCommandBase* gmActorLightGrunt::GetMoveCommand() {
  return m_walk;
}
