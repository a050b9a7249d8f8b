/*
 * Moves the shield's sphere along with the robot on each update and fades the impact that a hit
 * left in the effect block.
 */
#include "game/player/abilities/GM_GizmiteAbilityReflectionShield.h"

#include "game/actors/GM_DamageDetails.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"

#include <algorithm>

gmGizmiteAbilityReflectionShield::gmGizmiteAbilityReflectionShield(gmMorphonActor* actor)
    : gmGizmiteAbilityShield(c_id, actor, "Reflection Shield Effect", "ReflectionShield_Player", 0.1f) {}

mlVector3D gmGizmiteAbilityReflectionShield::HitSoundPosition(const gmDamageDetails& details) const {
  return details.position;
}

void gmGizmiteAbilityReflectionShield::PassiveUpdate(gmMorphonData&, float dt) {
  gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
  PlaceSphere(RobotPosition() + mlVector3D(0.0f, 0.0f, 5.0f));
  // ModifyDamage measures the direction of a hit from this position.
  block.position = m_sphereCentre;
  // Falls by 1 a second: from 1 after a hit it reaches the 0.1 floor in 0.9 s.
  block.impactIntensity = std::max(block.impactIntensity - dt, 0.1f);
}
