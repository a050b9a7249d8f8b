/*
 * Drives one beam through the beam ray held as its logic. Setup switches the ray on and starts the
 * visual, InitEffects starts the sounds, and Update then advances the ray, damages what it ends on
 * and reports the contact to the weapon's manager. UpdateEffects copies the ray's ends into the
 * parameter block and moves the sounds to the source. EndEffects stops both the visual and the
 * sounds. Without a beam ray as logic, the position getters return zero and Update does nothing.
 */
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

gmTractorBeamProjectile::gmTractorBeamProjectile(const gmDataDrivenEffectHandle* beam)
    : m_beam(new gmDataDrivenEffectInstance(beam, m_block, s_LaserProjectileEffectParametersDescription)) {}

gmTractorBeamProjectile::~gmTractorBeamProjectile() {
  delete m_beam;
  StopVoices();
}

gmWeaponLogic2_BeamRay* gmTractorBeamProjectile::Beam() const {
  // The cast gives null when there is no logic or it is of another kind, so callers test the
  // result before they use it.
  return dynamic_cast<gmWeaponLogic2_BeamRay*>(GetLogic());
}

bool gmTractorBeamProjectile::HasBeam() const {
  const gmWeaponLogic2_BeamRay* beam = Beam();
  return beam != nullptr && beam->IsActive();
}

mlVector3D gmTractorBeamProjectile::GetHeadPosition() const {
  const gmWeaponLogic2_BeamRay* beam = Beam();
  return beam != nullptr ? beam->GetTip() : mlVector3DZero;
}

mlVector3D gmTractorBeamProjectile::GetTailPosition() const {
  const gmWeaponLogic2_BeamRay* beam = Beam();
  return beam != nullptr ? beam->GetSource() : mlVector3DZero;
}

void gmTractorBeamProjectile::SetSource(const mlVector3D& source, const mlVector3D& direction) {
  if (gmWeaponLogic2_BeamRay* beam = Beam()) beam->Set(source, direction);
}

bool gmTractorBeamProjectile::CreateCollisionData(const qorString&) {
  // There is no material to look up for a beam that finds its contacts by line tests, so the name
  // is ignored and the first argument is null.
  AdoptCollisionData(nullptr, new gmWeaponDirectCollisionHandler(this));
  return true;
}

void gmTractorBeamProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  // Forgetting the last hit lets a reused projectile note its first contact, even on the object
  // its previous beam ended on.
  m_lastHit = nullptr;
  if (gmWeaponLogic2_BeamRay* beam = Beam()) {
    beam->Init(position, orientation);
    beam->SetActive(true);
  }
  EnableCollision();
  if (GetCollisionHandler() != nullptr) GetCollisionHandler()->Enable();
  m_beam->StartEffect();
}

void gmTractorBeamProjectile::InitEffects(int) {
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (loops == nullptr) return;
  // Voices still held are stopped first; overwriting their handles would leave them playing with
  // nothing here able to stop them.
  StopVoices();
  const mlVector3D source = GetTailPosition();
  m_voices[0] = loops->PlayVoice(gmSoundID_TractorBeam, source, false, c_loopPriority, false, false);
  m_voices[1] = loops->PlayVoice(gmSoundID_TractorBeam_Low, source, false, c_loopPriority, false, false);
}

void gmTractorBeamProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event) {
  if (GetCollisionHandler() != nullptr) GetCollisionHandler()->BroadcastImpactMessage(event.position);
  // The manager is reached through the weapon, so a projectile with no weapon still broadcasts the
  // impact but starts no effect.
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  if (manager != nullptr) manager->ApplyImpact(event, this);
}

void gmTractorBeamProjectile::NoteEnd(const void* hit, const char* what, const mlVector3D& at) {
  // The beam reports its end every frame, so an unchanged target returns here and the output gets
  // a line only when the target changes.
  if (hit == m_lastHit) return;
  m_lastHit = hit;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmTractorBeamProjectile: the beam ends on %s at (%.2f, %.2f, %.2f)\n", what, static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(at.z)));
}

bool gmTractorBeamProjectile::Update(float dt) {
  gmWeaponLogic2_BeamRay* beam = Beam();
  if (beam == nullptr) return false;
  // The ray advances first, so the hit and tip read below belong to this frame.
  beam->Update(dt);
  gmSurfaceImpactManager::ImpactEvent event{};
  event.hitCode = -1;
  event.hitObject = nullptr;
  // The beam's heading, for the surface impacts that follow the incoming direction.
  event.direction = beam->GetDirection();
  // A hit object takes precedence over the scene result, which is looked at only when the ray
  // holds no object.
  if (beam->GetHitCreature() != nullptr) {
    const mlVector3D tip = beam->GetTip();
    const unsigned int bits = beam->GetHitMaterialType();
    const plCollisionEvent nothing;
    // Creature bits are tested first, so a target with both kinds takes direct damage only. For
    // example, 0x20 lies within 0x68 and counts as a creature, while 0x1000 falls through to
    // incidental damage.
    if ((bits & c_creatureBits) != 0) {
      if (auto* creature = dynamic_cast<gmCreatureBase*>(beam->GetHitCreature()))
        gmDamageDetails::Apply(nothing, this, tip, tip, 0.0f, creature);
    } else if ((bits & c_worldObjectBits) != 0) {
      gmDamageDetails::ApplyIncidental(nothing, this, tip, tip, 0.0f, beam->GetHitCreature());
    }
    NoteEnd(beam->GetHitCreature(), (bits & c_creatureBits) != 0 ? "a creature" : "an object", tip);
    event.position = tip;
    // The object branch takes no surface normal from the ray, so a fixed one along z fills the
    // event.
    event.normal = mlVector3D(0.0f, 0.0f, 1.0f);
    // Zero flags keep the manager from spawning a surface impact on a creature or object.
    event.surfaceFlags = 0;
    Impact(event);
  } else if (beam->GetSceneResult().time < 1.0f) {
    const plCollisionResult& hit = beam->GetSceneResult();
    NoteEnd(hit.material, "the world", hit.point);
    event.position = hit.point;
    event.normal = hit.normal;
    event.surfaceFlags = hit.material != nullptr ? static_cast<std::uint32_t>(hit.material->surfaceType) : 0u;
    Impact(event);
  } else {
    // The projectile's own address stands for an end on nothing: it differs from any object or
    // material the beam can hit, so the change is still noted.
    NoteEnd(this, "nothing", beam->GetTip());
  }
  return false;
}

void gmTractorBeamProjectile::UpdateEffects() {
  const gmWeaponLogic2_BeamRay* beam = Beam();
  if (beam == nullptr) return;
  const mlVector3D forward = beam->GetDirection();
  // The block's position is the far end and emitPosition the muzzle end, so swapping them would
  // turn the beam around.
  m_block.position = beam->GetTip();
  m_block.emitPosition = beam->GetSource();
  m_block.forward = forward;
  m_block.back = forward * -1.0f;
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (loops == nullptr) return;
  for (const unsigned int voice : m_voices)
    if (voice != 0) loops->SetVoicePosition(voice, beam->GetSource(), false);
}

void gmTractorBeamProjectile::StopVoices() {
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  for (unsigned int& voice : m_voices) {
    if (voice != 0 && loops != nullptr) loops->StopVoice(voice, false);
    // The handle is cleared even without a sound player, so a second call finds nothing to stop.
    voice = 0;
  }
}

void gmTractorBeamProjectile::EndEffects() {
  m_beam->EndEffect();
  StopVoices();
}
