/*
 * Sets up a shield sized to the robot that carries it, decides which hits it stops, and feeds its
 * visual effect. The constructor picks an offset and scale by the actor's id, and PassiveUpdate
 * uses them each frame to place the sphere and fill the effect block, activated or not.
 */
#include "game/player/abilities/GM_GizmiteAbilityBallisticShield.h"

#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"

#include <algorithm>
#include <iterator>

// The constructor copies these values, so a change to them reaches shields made afterwards, not
// existing ones.
mlVector3D g_valcorPositionOffset(0.0f, 0.0f, 7.0f);
float g_valcorScale = 1.3f;
mlVector3D g_briskoPositionOffset(0.0f, 0.0f, 5.0f);
float g_briskoScale = 0.8f;
mlVector3D g_medrixPositionOffset(0.0f, 0.0f, 5.0f);
float g_medrixScale = 0.9f;

namespace gmGizmiteAbilityBallisticShieldImpl {

constexpr int c_blastWeapons[] = {2, 7, 8, 13, 15, 19, 20, 21, 40, 41, 42, 43, 44, 45, 46, 50, 52, 53, 54, 56, 57, 62};

}  // namespace gmGizmiteAbilityBallisticShieldImpl

gmGizmiteAbilityBallisticShield::gmGizmiteAbilityBallisticShield(gmMorphonActor* actor)
    : gmGizmiteAbilityShield(c_id, actor, "Vitrion Screen Effect", "ShieldAll", 0.0f) {
  // A null actor is given 0xFFFF, which matches no case, so the offset and scale keep the values
  // they had before the switch.
  switch (actor != nullptr ? actor->GetHeliantID() : 0xFFFF) {
    case 0:
      m_positionOffset = g_valcorPositionOffset;
      m_scale = g_valcorScale;
      break;
    case 1:
      m_positionOffset = g_briskoPositionOffset;
      m_scale = g_briskoScale;
      break;
    case 2:
      m_positionOffset = g_medrixPositionOffset;
      m_scale = g_medrixScale;
      break;
    default:
      break;
  }
}

bool gmGizmiteAbilityBallisticShield::IsBlastWeapon(int weaponType) {
  return std::find(std::begin(gmGizmiteAbilityBallisticShieldImpl::c_blastWeapons),
                   std::end(gmGizmiteAbilityBallisticShieldImpl::c_blastWeapons),
                   weaponType) != std::end(gmGizmiteAbilityBallisticShieldImpl::c_blastWeapons);
}

bool gmGizmiteAbilityBallisticShield::Stops(const gmDamageDetails& details) const {
  // Either is enough: a listed weapon is stopped whatever its hit type, and hit types 2 and 4
  // whatever the weapon.
  return details.hitType == 2 || details.hitType == 4 || IsBlastWeapon(details.weaponType);
}

void gmGizmiteAbilityBallisticShield::PassiveUpdate(gmMorphonData&, float dt) {
  gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
  // The sphere is placed before its centre is copied, so that the effect follows the robot's
  // position of this frame.
  PlaceSphere(RobotPosition() + m_positionOffset);
  block.position = m_sphereCentre;
  // The impact glow fades by 1 a second and stops at 0: 0.03 less a frame of 0.05 gives 0, not a
  // negative intensity.
  block.impactIntensity = std::max(block.impactIntensity - dt, 0.0f);
  block.scale = mlVector3D(m_scale, m_scale, m_scale);
}
