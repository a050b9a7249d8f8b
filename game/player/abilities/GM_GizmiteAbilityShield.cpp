/*
 * Pulses and the end of an activation switch the collider and the raised state on and off, while
 * ModifyDamage writes a hit's direction and strength into the shared effect block. Derived classes
 * decide through Stops which hits lose their damage, and through the sound methods what is heard
 * and where. PlaceSphere keeps the stored centre and the collider's transform together, so the
 * sphere has to be moved through it.
 */
#include "game/player/abilities/GM_GizmiteAbilityShield.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

#include <string>

gmGizmiteAbilityShield::gmGizmiteAbilityShield(std::uint64_t id, gmMorphonActor* actor, const char* effect,
                                               const char* material, float startIntensity)
    : gmGizmiteAbility(id, actor), m_effect(effect), m_material(material) {
  m_collision.Setup(plCollisionModelSphere(mlVector3DZero, c_sphereRadius),
                    plCollisionManager::GetMaterial(qorString(material)));
  m_collision.SetUserData(actor != nullptr ? actor->GetMorphonData().creature : nullptr);
  PlaceSphere(RobotPosition());
  // The block is shared, so building a shield overwrites the impact direction and intensity
  // already there.
  gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
  block.impactDirection = mlVector3D(0.0f, 0.0f, 1.0f);
  block.impactIntensity = startIntensity;
}

gmGizmiteAbilityShield::~gmGizmiteAbilityShield() { m_collision.Disable(); }

void gmGizmiteAbilityShield::PlaceSphere(const mlVector3D& centre) {
  m_sphereCentre = centre;
  m_collision.transform.SetTranslation(centre);
}

mlVector3D gmGizmiteAbilityShield::RobotPosition() const {
  return m_actor != nullptr ? m_actor->GetPosition() : mlVector3DZero;
}

mlVector3D gmGizmiteAbilityShield::HitSoundPosition(const gmDamageDetails&) const {
  return RobotPosition();
}

void gmGizmiteAbilityShield::PlaySound(const char* name, const mlVector3D& position) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  const gmSoundID sound = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name));
  if (sound != 0) player->PlayVoice(sound, position, true, static_cast<gmSoundList::soundPriority>(5), false, false);
}

void gmGizmiteAbilityShield::DoPulse(gmMorphonData&, float) {
  // Pulses can repeat within an activation; m_raised limits the note to the first of them.
  if (!m_raised) gmCallRecord::Note(std::string("Effect start ") + m_effect);
  m_raised = true;
  // Without its material or a running collision system the sphere stays a place only.
  if (m_collision.material != nullptr && plCollisionManager::IsRunning()) m_collision.Enable();
}

void gmGizmiteAbilityShield::DoEndActivate(gmMorphonData&, std::uint32_t) {
  if (m_raised) gmCallRecord::Note(std::string("Effect end ") + m_effect);
  m_raised = false;
  m_collision.Disable();
}

void gmGizmiteAbilityShield::ModifyDamage(gmDamageDetails& details) {
  if (!m_activated) return;
  gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
  mlVector3D direction = details.position - block.position;
  // A hit exactly at the block's position gives no direction to normalise, so the last one stays.
  if (direction.NormaliseSafe()) block.impactDirection = direction;
  block.impactIntensity = 1.0f;
  // A hit that Stops turns down keeps its amount, yet it still lights the effect, can sound and
  // reaches Hit.
  if (Stops(details)) details.amount = 0.0f;
  if (details.hitType != 0x8000 && details.hitType != 0x10000) PlaySound(HitSound(), HitSoundPosition(details));
  Hit();
}
