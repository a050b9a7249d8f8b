#include "game/actors/actors/GM_ActorMediumGrunt.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/creatures/GM_CreatureMediumGrunt.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/commands/GM_ThrowGrenadeCommand.h"
#include "foundation/maths/ML_Transform.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "sound/game/GM_SoundID.h"

#include <algorithm>

gmActorTypeStaticData* gmActorMediumGrunt::s_staticData = nullptr;

void gmActorMediumGrunt::StaticStartup() {
  if (s_staticData != nullptr) return;
  // A level without the soldier's own model gives it the grunt's.
  if (anAnimationManager::FindPrototype(qorString(c_ownPrototypeName)) != nullptr)
    s_staticData = MakeStaticData("gmActorMediumGrunt", c_ownPrototypeName, c_ownSourceSetName, c_ownMixerSourceSet);
  else
    s_staticData = MakeStaticData("gmActorMediumGrunt");
}

void gmActorMediumGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

gmActorMediumGrunt::~gmActorMediumGrunt() {
  delete m_grenadeWeapon;
}

const utSteeringPath_StaticData& gmActorMediumGrunt::GetWalkTuning() {
  static const utSteeringPath_StaticData tuning = WalkTuning(c_walkSpeed, c_walkTurnRate);
  return tuning;
}

void gmActorMediumGrunt::Startup() {
  gmActorGruntForm::Startup();
  m_walk = AddWalk(*this, &GetWalkTuning(), gmSoundID_BadBot_Footstep_Light);
  m_loop = AddLoopingAttack(*this, c_loopReleaseTime);
  SetGunWeaponType(gmWeaponTypes::WeaponType_LaserMG);
  if (GetMixer() == nullptr) return;
  m_grenade = new gmThrowGrenadeCommand(this);
  gmThrowGrenadeSetup& s = *m_grenade->GetSetup();
  s.fireAnim = Anim_Alert;
  s.turnInPlaceAnim = Anim_Walk;
  s.releaseTime = c_throwReleaseTime;
  AddCommand(m_grenade);
}

gmCommandBase* gmActorMediumGrunt::GetMoveCommand() {
  return m_walk;
}

gmCommandBase* gmActorMediumGrunt::GetAttackCommand(int index) {
  return index == 1 ? m_loop : gmActorGruntForm::GetAttackCommand(index);
}

gmCommandBase* gmActorMediumGrunt::GetGrenadeCommand() {
  return m_hasGrenades ? m_grenade : nullptr;
}

void gmActorMediumGrunt::DoUninitialise() {
  gmActorGruntForm::DoUninitialise();
  if (m_grenadeWeapon != nullptr) m_grenadeWeapon->Uninitialise();
}

void gmActorMediumGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  if (m_loop != nullptr) m_loop->GetSetup()->weapons[0] = GetWeapon();
  const auto* medium = dynamic_cast<const gmCreatureMediumGrunt*>(creature);
  const bool shield = medium != nullptr && (medium->GetEquipment() & gmCreatureMediumGrunt::c_equipShield) != 0;
  m_hasGrenades = medium != nullptr && (medium->GetEquipment() & gmCreatureMediumGrunt::c_equipGrenades) != 0;
  if (m_hasGrenades && m_grenade != nullptr) {
    if (m_grenadeWeapon == nullptr) {
      m_grenadeWeapon = new gmActorWeaponBallistic(this);
      m_grenadeWeapon->GetSetup()->weaponType = gmWeaponTypes::WeaponType_GrenadeMG;
      m_grenade->GetSetup()->weaponCount = 1;
      m_grenade->GetSetup()->weapons[0] = m_grenadeWeapon;
    }
    anAnimationActor* body = GetAnimationActor();
    anAnimationActorNodeData* muzzle = body != nullptr ? body->GetNodeData(qorString(c_muzzleNodeName)) : nullptr;
    if (muzzle != nullptr) m_grenadeWeapon->Initialise(creature, muzzle);
  }
  m_riotShieldHealth =
      shield ? gmCreatureDataManager::GetFloat(creature, DataElement_ShieldHealth, c_defaultShieldHealth) * GetHealthMultiplier() : 0.0f;
}

void gmActorMediumGrunt::SetRiotShieldHealth(float health, mlVector3D*) {
  m_riotShieldHealth = std::max(health, 0.0f);
}

mlVector3D gmActorMediumGrunt::GetRiotShieldPosition() const {
  const anAnimationActor* body = GetAnimationActor();
  const anAnimationActorNodeData* plate = body != nullptr ? body->GetNodeData(qorString(c_shieldNodeName)) : nullptr;
  if (plate == nullptr) return GetPosition();
  mlTransform world;
  body->BuildLocalToWorldTransform(world, plate);
  return world.GetTranslation();
}
