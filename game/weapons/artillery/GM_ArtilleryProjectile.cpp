/*
 * Carries one lobbed shell from launch to detonation, keeping its visible effect and flight sound
 * in step with the motion computed by its logic. Setup resets the state a previous flight left
 * behind, InitEffects starts the sounds, and UpdateEffects copies position, direction and
 * orientation into m_block and retunes the flight voice. Two paths end the flight: the collision
 * handler on contact, or DetonateLogic once the fuse has run out. Both go through
 * ObjectImpactOccur, which lets the manager play the explosion and then ends the shell's effects.
 */
#include "game/weapons/artillery/GM_ArtilleryProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/artillery/GM_ArtilleryCollisionHandler.h"
#include "game/weapons/artillery/GM_ArtilleryManager.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <algorithm>

namespace gmArtilleryProjectileImpl {

using WT = gmWeaponTypes;

constexpr float c_pitchTop = 1.5f;
constexpr float c_pitchFall = 0.01f;
// The boss's mortar shell loses pitch more slowly with speed: at 40 it has 1.5 - 0.16 = 1.34,
// where other shells have 1.1.
constexpr float c_bossPitchFall = 0.004f;
constexpr float c_bossJitterBase = 0.001f;
constexpr float c_bossJitterRange = 0.002f;

}  // namespace gmArtilleryProjectileImpl

gmArtilleryProjectile::gmArtilleryProjectile(const gmDataDrivenEffectHandle* shell)
    : m_shell(new gmDataDrivenEffectInstance(shell, m_block, s_ProjectileEffectParametersDescription)) {}

gmArtilleryProjectile::~gmArtilleryProjectile() {
  // The voice is held by the looping sound player, not by this object, so it has to be stopped
  // here or it could outlive the shell.
  StopFlightVoice();
  delete m_shell;
}

gmWeaponLogicArtillery* gmArtilleryProjectile::GetArtilleryLogic() const {
  return dynamic_cast<gmWeaponLogicArtillery*>(GetLogic());
}

gmArtilleryCollisionHandler* gmArtilleryProjectile::GetArtilleryHandler() const {
  return dynamic_cast<gmArtilleryCollisionHandler*>(GetCollisionHandler());
}

// Without a weapon or manager the result is -1, the value of WeaponType_None, so comparisons with
// a real type simply fail.
int gmArtilleryProjectile::GetWeaponType() const {
  const gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  return manager != nullptr ? manager->GetWeaponType() : -1;
}

bool gmArtilleryProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmArtilleryCollisionHandler(this, 1.0f));
}

void gmArtilleryProjectile::SetReboundAngle(float angle) {
  if (gmArtilleryCollisionHandler* handler = GetArtilleryHandler()) handler->SetReboundAngle(angle);
}

void gmArtilleryProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  gmWeaponLogicArtillery* logic = GetArtilleryLogic();
  if (logic != nullptr) {
    logic->Initialise();
    // Written before the effect starts, so that it begins facing the right way. A spinning shell
    // needs this above all, as UpdateEffects turns whatever orientation is already in the block.
    m_block.orientation = logic->GetOrientation();
  }
  m_shell->StartEffect();
  // Bounces shrink the step and a rest sets it to 0, so a reused shell needs it restored.
  m_spinStep = c_launchSpinStep;
  m_flightPitch = 1.0f;
  m_sentPitch = 1.0f;
}

void gmArtilleryProjectile::StartFlightVoice(gmSoundID sound) {
  // Starting over a running voice would lose its handle, and nothing could stop that loop any
  // more.
  StopFlightVoice();
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (loops == nullptr || GetLogic() == nullptr) return;
  m_flightVoice = loops->PlayVoice(sound, GetLogic()->GetPosition(), true, gmWeaponManagerBase2::c_oneShotPriority,
                                   false, false);
}

void gmArtilleryProjectile::StopFlightVoice() {
  if (m_flightVoice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_flightVoice, false);
  m_flightVoice = 0;
}

// A type may have either sound, both or neither: the grenade launcher has just a launch shot, the
// mortar just the whistle, and the burning beam none.
void gmArtilleryProjectile::InitEffects(int weaponType) {
  const gmArtilleryManager::TypeData* data =
      gmArtilleryManager::FindTypeData(static_cast<gmWeaponTypes::WeaponType>(weaponType));
  if (data == nullptr || GetLogic() == nullptr) return;
  if (data->launchSound != gmSoundID_None) gmWeaponManagerBase2::PlayOneShot(data->launchSound, GetLogic()->GetPosition());
  if (data->flightSound != gmSoundID_None) StartFlightVoice(data->flightSound);
}

bool gmArtilleryProjectile::Update(float dt) {
  // The fuse is looked at only while the base keeps the shell going; a boss shell waiting for its
  // trail below cannot detonate again.
  if (gmWeaponProjectileBase2::Update(dt)) {
    DetonateLogic();
    return true;
  }
  // The boss's mortar shell stays until its trail has faded.
  return GetWeaponType() == gmWeaponTypes::WeaponType_HulloxMortar &&
         m_shell->GetState() != gmDataDrivenEffectInstance::State_Stopped;
}

void gmArtilleryProjectile::DetonateLogic() {
  gmWeaponLogicArtillery* logic = GetArtilleryLogic();
  // A fuse at exactly 0 still waits; only a negative time detonates. An EMP grenade that struck
  // something comes here as well, because SpawnImpact set its fuse running.
  if (logic == nullptr || logic->GetFuseTimeLeft() >= 0.0f) return;
  logic->PrimeDetonationTimer();
  const mlVector3D position = logic->GetPosition();
  const gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmArtilleryProjectile: a %s shell's fuse detonates it at (%.2f, %.2f, %.2f)\n",
      gmWeaponTypes::GetWeaponStringFromType(static_cast<gmWeaponTypes::WeaponType>(GetWeaponType())),
      static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z)));
  if (gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance)
    areas->RegisterAreaDamage(position, manager != nullptr ? manager->GetExplosionRadius() : 0.0f, this);
  DisableCollision();
  const mlVector3D axis = logic->GetMatrix().row0;
  // A fuse has no contact to supply a normal, so the shell's forward axis stands in, and
  // ApplyImpact turns the explosion to it.
  gmSurfaceImpactManager::ImpactEvent event{position, axis, axis, -1, nullptr, 0u, 0u};
  ObjectImpactOccur(event);
  if (gmArtilleryCollisionHandler* handler = GetArtilleryHandler()) handler->BroadcastImpactMessage(position);
}

void gmArtilleryProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  if (manager != nullptr) manager->ApplyImpact(event, this);
  // Runs even without a manager, so the flight sound cannot go on after a detonation. A second
  // call does no harm to the voice, as StopFlightVoice returns at once when the handle is 0.
  EndEffects();
}

void gmArtilleryProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  ObjectImpactOccur(event);
}

void gmArtilleryProjectile::EndEffects() {
  m_shell->EndEffect();
  StopFlightVoice();
}

void gmArtilleryProjectile::UpdateEffects() {
  using namespace gmArtilleryProjectileImpl;
  gmWeaponLogicArtillery* logic = GetArtilleryLogic();
  if (logic == nullptr) return;
  const mlVector3D p = logic->GetPosition();
  const mlVector3D f = logic->GetMatrix().row0;
  m_block.position = p;
  m_block.forward = f;
  m_block.back = f * -1.0f;
  if (!m_spins) {
    m_block.orientation = logic->GetOrientation();
  } else if (m_spinStep > 0.0f) {
    // Adds a turn about the flight direction to the orientation from the last call. The step
    // counts per call, not per second, so the spin rate follows the update rate. Normalising keeps
    // rounding errors from building up over a long flight.
    mlQuaternion spun = static_cast<mlQuaternion>(m_block.orientation) * mlQuaternion(f, m_spinStep);
    spun.Normalise();
    m_block.orientation = spun;
  }
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (m_flightVoice == 0 || loops == nullptr) return;
  m_flightVoice = loops->SetVoicePosition(m_flightVoice, p, false);
  const bool boss = GetWeaponType() == WT::WeaponType_HulloxMortar;
  const float speed = logic->GetVelocity().Magnitude();
  // A faster shell sounds lower. Below c_pitchSpeed the last pitch is kept, which is 1 from Setup
  // if the shell has not yet been fast enough.
  if (speed >= c_pitchSpeed) m_flightPitch = c_pitchTop - (boss ? c_bossPitchFall : c_pitchFall) * speed;
  float pitch = m_flightPitch;
  if (boss) {
    const float u = static_cast<float>(StepRandomSeed() >> 16) / 65535.0f;
    // Adds between 0.001 and 0.003, with u running from 0 to 1. It goes into the local pitch and
    // not into m_flightPitch, where it would pile up at low speed.
    pitch += c_bossJitterBase + c_bossJitterRange * u;
  }
  m_sentPitch = std::clamp(pitch, gmLoopingSoundPlayer::c_minPitch, gmLoopingSoundPlayer::c_maxPitch);
  // Tested again because SetVoicePosition above may have returned 0 for the handle.
  if (m_flightVoice != 0) m_flightVoice = loops->SetVoicePitch(m_flightVoice, m_sentPitch, false);
}
