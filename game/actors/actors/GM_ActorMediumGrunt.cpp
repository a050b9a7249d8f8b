/*
 * Extends the grunt's body with a walk, a looping attack, grenades and a riot shield that can be
 * broken. StaticStartup decides for the level whether shields and grenades are in play; Startup
 * builds the commands, and DoInitialise reads the creature's equipment to set up this use of the
 * body. Damage reaches the shield through SetRiotShieldHealth, which only records it. The next
 * Update then breaks the shield or lets it regrow.
 */
#include "game/actors/actors/GM_ActorMediumGrunt.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/creatures/GM_CreatureMediumGrunt.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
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
bool gmActorMediumGrunt::s_shieldVariant = false;

void gmActorMediumGrunt::StaticStartup() {
  // Worked out before the early return, so the flag follows the current level even when the shared
  // data already exists. The level data is asked about the actor only once it has started.
  s_shieldVariant = gmAnimLevelData::IsStarted() && gmAnimLevelData::IsActorNeeded(c_shieldVariantActor);
  if (s_staticData != nullptr) return;
  // A level without the soldier's own model gives it the grunt's.
  if (anAnimationManager::FindPrototype(qorString(c_ownPrototypeName)) != nullptr)
    s_staticData = MakeStaticData("gmActorMediumGrunt", c_ownPrototypeName, c_ownSourceSetName, c_ownMixerSourceSet);
  else
    s_staticData = MakeStaticData("gmActorMediumGrunt");
}

void gmActorMediumGrunt::StaticShutdown() {
  s_shieldVariant = false;
  delete s_staticData;
  s_staticData = nullptr;
}

// The weapon is made here in DoInitialise and never passed to AddCommand, so this actor deletes it
// itself.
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
  // The throw plays through the mixer; without one m_grenade stays null, and GetGrenadeCommand
  // returns null whatever the creature carries.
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
  // The weapon is kept, not deleted, so the next use of the body can initialise it again.
  if (m_grenadeWeapon != nullptr) m_grenadeWeapon->Uninitialise();
}

void gmActorMediumGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  if (m_loop != nullptr) m_loop->GetSetup()->weapons[0] = GetWeapon();
  const auto* medium = dynamic_cast<const gmCreatureMediumGrunt*>(creature);
  const bool shield = medium != nullptr && (medium->GetEquipment() & gmCreatureMediumGrunt::c_equipShield) != 0;
  // Both conditions must hold: a creature with grenades in a level outside the shield variant
  // still gets no grenade command.
  m_hasGrenades =
      s_shieldVariant && medium != nullptr && (medium->GetEquipment() & gmCreatureMediumGrunt::c_equipGrenades) != 0;
  if (m_hasGrenades && m_grenade != nullptr) {
    // Made at the first use that needs it and wired into the command's only slot once; later uses
    // merely initialise it again with the new creature and muzzle.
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
  m_wobble = 0.0f;
  // For example, an initial health of 100 and a multiplier of 1.5 give 150. Without a shield the
  // maximum is 0, so the shield does not stand and no break is counted for it.
  m_riotShieldMaxHealth =
      s_shieldVariant && shield ? gmCreatureMediumGrunt::s_riotShieldInitialHealth * GetHealthMultiplier() : 0.0f;
  m_riotShieldHealth = m_riotShieldMaxHealth;
  m_shieldStanding = m_riotShieldHealth > 0.0f;
}

// Only the lower bound is applied here; a value above the maximum is cut back by the next update
// of a standing shield. A null hit leaves the current tilt as it is.
void gmActorMediumGrunt::SetRiotShieldHealth(float health, mlVector3D* hit) {
  m_riotShieldHealth = std::max(health, 0.0f);
  if (hit != nullptr) m_wobble = hit->z > GetRiotShieldPosition().z ? -c_wobble : c_wobble;
}

void gmActorMediumGrunt::Update(float dt) {
  gmActorGruntForm::Update(dt);
  UpdateRiotShield(dt);
}

void gmActorMediumGrunt::UpdateRiotShield(float dt) {
  if (!m_shieldStanding) return;
  // The break is tested before any regrowth, otherwise a shield shot down to 0 would gain a little
  // health and never fall. The maximum is checked first to avoid dividing by 0.
  const float f = m_riotShieldMaxHealth > 0.0f ? m_riotShieldHealth / m_riotShieldMaxHealth : 0.0f;
  if (f <= 0.0f) {
    m_riotShieldHealth = 0.0f;
    m_shieldStanding = false;
    // DoInitialise leaves this count alone, so it adds up over the uses of the body.
    ++m_shieldBreaks;
    const gmCreatureBase* creature = GetCreature();
    const int id = creature != nullptr && creature->GetInitialData() != nullptr ? creature->GetInitialData()->GetObjectID() : -1;
    const mlVector3D at = GetRiotShieldPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmActorMediumGrunt.shield %d breaks at (%.2f, %.2f)\n", id, static_cast<double>(at.x), static_cast<double>(at.y)));
    return;
  }
  m_riotShieldHealth =
      std::max(std::min(m_riotShieldHealth + dt * gmCreatureMediumGrunt::s_riotShieldRegenerationRate, m_riotShieldMaxHealth), 0.0f);
  const float settle = c_wobbleDecay * dt;
  // Moves the tilt towards 0 from either side without crossing it. With a dt of 0.1 the step is
  // 0.2, so 0.5 goes to 0.3, 0.1 and then 0.
  m_wobble = m_wobble > 0.0f ? std::max(m_wobble - settle, 0.0f) : std::min(m_wobble + settle, 0.0f);
}

mlVector3D gmActorMediumGrunt::GetRiotShieldPosition() const {
  const anAnimationActor* body = GetAnimationActor();
  const anAnimationActorNodeData* plate = body != nullptr ? body->GetNodeData(qorString(c_shieldNodeName)) : nullptr;
  if (plate == nullptr) return GetPosition();
  mlTransform world;
  body->BuildLocalToWorldTransform(world, plate);
  return world.GetTranslation();
}
