/*
 * Runs both kinds of sniper rifle, told apart by m_hasBeam. Without a beam, Fire shoots through
 * the base class; with one, Fire begins a charge that Update raises and UnFire ends by shooting.
 * The owner drives the beam through SetGunState, whose strength and aim point are stored until
 * Update uses them to cast the beam. That cast sets m_beamEnd and can change m_target, which
 * GetGunState hands back to the owner and BeamColor turns into a colour.
 */
#include "game/weapons/sniperrifle/GM_SniperRifleWeapon.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>

namespace gmSniperRifleWeaponImpl {

constexpr std::uint64_t c_playerCreatureType = 0x2;

// The first player's robot hides in stealth.
bool PlayerInStealth() {
  gmPlayer* player = gmPlayerManager::GetFirstPlayer();
  gmMorphonCreature* creature = player != nullptr ? player->GetCreature() : nullptr;
  return creature != nullptr && creature->StealthGizmiteActivated();
}

}  // namespace gmSniperRifleWeaponImpl

// The charge-up and beam instances stay null on a rifle without a beam, which is why the other
// methods test them before use but not m_muzzle.
gmSniperRifleWeapon::gmSniperRifleWeapon(const gmDataDrivenEffectHandle* muzzle,
                                         const gmDataDrivenEffectHandle* chargeUp, const gmDataDrivenEffectHandle* beam,
                                         bool hasBeam)
    : m_hasBeam(hasBeam) {
  m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_muzzleBlock, s_FireEffectParametersDescription);
  if (hasBeam) {
    m_chargeUp = new gmDataDrivenEffectInstance(chargeUp, m_chargeUpBlock, s_FireEffectParametersDescription);
    m_beam = new gmDataDrivenEffectInstance(beam, m_beamBlock, s_SniperBeamEffectParametersDescription);
  }
}

gmSniperRifleWeapon::~gmSniperRifleWeapon() {
  delete m_muzzle;
  delete m_chargeUp;
  delete m_beam;
}

// Each link from owner to mixer may be absent, for instance when the owner's actor is of another
// class; the answer is then false and the beam keeps its normal colour.
bool gmSniperRifleWeapon::OwnerShooting() const {
  const gmCreatureBase* owner = GetWeaponOwner();
  const auto* body = owner != nullptr ? dynamic_cast<const gmActorEvenSimpler*>(owner->GetActor()) : nullptr;
  const gmAnimationMixer* mixer = body != nullptr ? body->GetMixer() : nullptr;
  if (mixer == nullptr) return false;
  const int shoot = g_gmActorJetSniper_ShootAnimID;
  return mixer->IsPlaying(shoot) && mixer->GetPlaybackSpeed(shoot) > 0.0f &&
         !mixer->FinishesWithinTime(shoot, c_shootAnimationLeft);
}

// Three cases. While the owner shoots, the lower three bytes are zero. On a target, the strength
// sets the third byte and the charge the lower two: strength 1 and charge 0.5 give 255 and 64, so
// 0xFFFF4040. Otherwise the third byte alone is set, at 0.4 of the strength: strength 1 gives 102,
// so 0xFF660000.
std::uint32_t gmSniperRifleWeapon::BeamColor() const {
  if (OwnerShooting()) return 0xFF000000u;
  if (m_target != nullptr) {
    const std::uint32_t a = static_cast<std::uint32_t>(static_cast<int>(128.0f * m_charge)) & 0xFFu;
    const std::uint32_t b = static_cast<std::uint32_t>(static_cast<int>(255.0f * m_strength)) & 0xFFu;
    return 0xFF000000u + b * 0x10000u + a * 0x100u + a;
  }
  const std::uint32_t c = static_cast<std::uint32_t>(static_cast<int>(255.0f * 0.4f * m_strength)) & 0xFFu;
  return 0xFF000000u + c * 0x10000u;
}

void gmSniperRifleWeapon::Update(float dt) {
  const mlVector3D p = GetGunPosition();
  const mlQuaternion q = GetGunOrientation();
  const mlVector3D f = q.TransformVectorX();
  m_muzzleBlock.position = p;
  m_muzzleBlock.forward = f;
  m_muzzleBlock.orientation = q;
  if (m_chargeUp != nullptr) {
    m_chargeUpBlock.position = p;
    m_chargeUpBlock.forward = f;
    m_chargeUpBlock.orientation = q;
  }
  // At c_chargeRate (0.5) a full charge takes time steps adding up to 2; the cap then holds it at
  // 1. A rate of 0 leaves the charge as it is.
  m_charge = std::min(1.0f, m_charge + m_chargeRate * dt);
  if (!(m_strength > 0.0f) || m_beam == nullptr) return;
  mlVector3D d = f;
  // An aim point serves one beam update and is then dropped, so the owner has to write it again
  // for every update it wants to steer; otherwise the beam follows the gun. If the direction can't
  // be normalised, the gun's forward is used too.
  if (m_hasAimPoint) {
    d = m_aimPoint - p;
    if (!d.NormaliseSafe()) d = f;
    m_hasAimPoint = false;
  }
  UpdateTargetingBeam(p, d, c_beamRange, m_beamEnd);
  m_beamBlock.color = static_cast<std::int32_t>(BeamColor());
  m_beamBlock.position = m_beamEnd;
  m_beamBlock.emitPosition = GetGunPosition();
}

// Works in two passes: objects first, then the scene along a line that a creature hit has already
// shortened. A scene hit on that line therefore overrides the creature, moving the end to the wall
// and clearing the target.
bool gmSniperRifleWeapon::UpdateTargetingBeam(const mlVector3D& origin, const mlVector3D& direction, float range,
                                              mlVector3D& end) {
  m_sceneHit.Reset();
  const mlVector3D a = origin - direction * c_beamBehind;
  const mlVector3D full = origin + direction * range;
  mlVector3D b = full;
  bool counted = false;
  plCollisionEntity* entity = nullptr;
  float t = 0.0f;
  if (plCollisionManager::IsRunning() &&
      plCollisionManager::TestLine(entity, t, a, b, c_lineObjectTypes, nullptr, nullptr) && entity != nullptr) {
    const plCollisionMaterial* material = entity->GetMaterial();
    if (material != nullptr && (material->typeAttributes & c_targetObjectTypes) != 0) {
      // The cast relies on entities of the target types keeping a gmTakeDamageBase in userData.
      // One that isn't a creature still stops the beam but leaves no target.
      auto* taker = static_cast<gmTakeDamageBase*>(entity->userData);
      m_target = taker != nullptr ? dynamic_cast<gmCreatureBase*>(taker) : nullptr;
      if (m_target != nullptr && m_target->IsOfCreatureType(gmSniperRifleWeaponImpl::c_playerCreatureType) &&
          gmSniperRifleWeaponImpl::PlayerInStealth()) {
        // A hidden robot neither stops nor shortens the line, so the beam runs on to whatever
        // scenery lies behind it.
        m_target = nullptr;
      } else {
        // t is a fraction of the line from a to b, which is 503 long at the normal range. With t =
        // 0.1 the surface is 47.3 ahead of the muzzle; adding 1.5 / 500 = 0.003 puts the end about
        // 48.8 ahead.
        end = mlInterpolate(t + c_beamIntoCreature / range, a, b);
        b = end;
        counted = true;
      }
    } else {
      // An object of a type outside the target set clears the target but doesn't stop the beam;
      // the scene test decides where it ends.
      m_target = nullptr;
    }
  }
  if (plCollisionScene::GetIntersection(m_sceneHit, a, b, c_lineSceneTypes) && m_sceneHit.time < 1.0f) {
    counted = true;
    m_target = nullptr;
    end = m_sceneHit.point;
  }
  if (!counted) end = full;
  return counted;
}

int gmSniperRifleWeapon::GetGunState(int key, gmWeaponState& state) const {
  switch (key) {
    case c_gunStateBeamStrength:
      state.value = m_strength;
      return 1;
    case c_gunStateBeamPoint:
      state.value = m_beamEnd.x;
      state.y = m_beamEnd.y;
      state.z = m_beamEnd.z;
      return 1;
    case c_gunStateTarget:
      state.creature = m_target;
      return 1;
    default:
      return gmWeaponBase2::GetGunState(key, state);
  }
}

int gmSniperRifleWeapon::SetGunState(int key, const gmWeaponState& state) {
  switch (key) {
    case c_gunStateBeamStrength: {
      const float v = state.value;
      if (m_beam != nullptr) {
        // The effect starts and ends only on a change between zero and a positive strength, so
        // going from 0.5 to 0.8 doesn't restart it. The old m_strength is needed for this, hence
        // it is stored last.
        if (v > 0.0f && m_strength == 0.0f) m_beam->StartEffect();
        if (v == 0.0f && m_strength > 0.0f) m_beam->EndEffect();
      }
      m_strength = v;
      return 1;
    }
    case c_gunStateBeamPoint:
      m_aimPoint = mlVector3D(state.value, state.y, state.z);
      m_hasAimPoint = true;
      return 0;
    default:
      return gmWeaponBase2::SetGunState(key, state);
  }
}

void gmSniperRifleWeapon::Reset() {
  m_muzzle->EndEffect();
  if (m_chargeUp != nullptr) m_chargeUp->EndEffect();
  if (m_beam != nullptr) {
    // The strength is zeroed together with the effect's end, so that the next positive strength
    // counts as a fresh start in SetGunState.
    m_strength = 0.0f;
    m_beam->EndEffect();
  }
}

void gmSniperRifleWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  const mlQuaternion q = GetGunOrientation();
  // Filled here rather than left from the last Update, so the flash starts at the gun's pose at
  // the moment of firing.
  m_muzzleBlock.position = GetGunPosition();
  m_muzzleBlock.forward = q.TransformVectorX();
  m_muzzleBlock.orientation = q;
  m_muzzle->StartEffect();
}

bool gmSniperRifleWeapon::Fire() {
  if (!m_hasBeam) return gmWeaponBase2::Fire();
  if (m_chargeUp != nullptr) m_chargeUp->StartEffect();
  m_charge = 0.0f;
  m_chargeRate = c_chargeRate;
  return true;
}

int gmSniperRifleWeapon::UnFire(float) {
  if (!m_hasBeam) return 0;
  if (m_chargeUp != nullptr) m_chargeUp->EndEffect();
  // A zero rate keeps later updates from charging while the trigger is up.
  m_chargeRate = 0.0f;
  m_charge = 0.0f;
  m_target = nullptr;
  // Calls the base Fire by name: this class's own Fire would only begin another charge.
  return gmWeaponBase2::Fire() ? 1 : 0;
}
