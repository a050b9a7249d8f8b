#include "game/actors/actors/GM_ActorLightGrunt.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/weapons/GM_WeaponTypes.h"

gmActorTypeStaticData* gmActorLightGrunt::s_staticData = nullptr;

void gmActorLightGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorLightGrunt");
}

void gmActorLightGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

const utSteeringPath_StaticData& gmActorLightGrunt::GetWalkTuning() {
  static const utSteeringPath_StaticData tuning = WalkTuning(c_walkSpeed, c_walkTurnRate);
  return tuning;
}

void gmActorLightGrunt::Startup() {
  gmActorGruntForm::Startup();
  m_walk = AddWalk(&GetWalkTuning(), c_footstepSound);
  m_loop = AddLoopingAttack(c_loopReleaseTime);
  SetGunWeaponType(gmWeaponTypes::WeaponType_LaserLG);
}

gmCommandBase* gmActorLightGrunt::GetAttackCommand(int index) {
  return index == 1 ? m_loop : gmActorGruntForm::GetAttackCommand(index);
}

void gmActorLightGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  if (m_loop != nullptr) m_loop->GetSetup()->weapons[0] = GetWeapon();
}

gmCommandBase* gmActorLightGrunt::GetMoveCommand() {
  return m_walk;
}
