/*
 * Steers the shared shield effect block from the robot's position and orientation. Hit starts a
 * countdown, and while it runs PassiveUpdate turns the effect towards the block's impact
 * direction; once it reaches zero, or the activation ends, the effect follows the robot again.
 */
#include "game/player/abilities/GM_GizmiteAbilityVitrionShield.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"

#include <algorithm>
#include <iterator>

float g_directionInterpolationTime = 1.0f;

namespace gmGizmiteAbilityVitrionShieldImpl {

// The order carries no meaning, since the lookup walks the whole list: type 5 is found, type 6 is
// not.
constexpr int c_energyWeapons[] = {3,  4,  5,  17, 18, 27, 28, 29, 30, 31, 32, 33,
                                   34, 35, 36, 37, 47, 48, 49, 51, 55, 58, 60, 61};

}  // namespace gmGizmiteAbilityVitrionShieldImpl

gmGizmiteAbilityVitrionShield::gmGizmiteAbilityVitrionShield(gmMorphonActor* actor)
    : gmGizmiteAbilityShield(c_id, actor, "Vitrion Shield Effect", "ReflectionShield_Player", 0.1f) {}

bool gmGizmiteAbilityVitrionShield::IsEnergyWeapon(int weaponType) {
  return std::find(std::begin(gmGizmiteAbilityVitrionShieldImpl::c_energyWeapons),
                   std::end(gmGizmiteAbilityVitrionShieldImpl::c_energyWeapons),
                   weaponType) != std::end(gmGizmiteAbilityVitrionShieldImpl::c_energyWeapons);
}

void gmGizmiteAbilityVitrionShield::Hit() {
  m_directionTimer = g_directionInterpolationTime;
}

void gmGizmiteAbilityVitrionShield::DoEndActivate(gmMorphonData& data, std::uint32_t flags) {
  gmGizmiteAbilityShield::DoEndActivate(data, flags);
  m_directionTimer = 0.0f;
}

void gmGizmiteAbilityVitrionShield::PassiveUpdate(gmMorphonData&, float dt) {
  gmGizmiteShieldEffectBlock& block = gmGizmiteShieldEffectBlock::Get();
  PlaceSphere(RobotPosition());
  block.position = m_sphereCentre;
  const mlQuaternion robot = m_actor != nullptr ? m_actor->GetOrientation() : mlQuaternionIdentity;
  if (m_directionTimer > 0.0f) {
    // Negating x, y and z inverts a unit quaternion, which brings the impact direction into the
    // robot's own frame. The look-at is built there and then multiplied by the robot's orientation
    // to return to world space.
    const mlQuaternion inverse(robot.w, -robot.x, -robot.y, -robot.z);
    mlVector3D direction = inverse.TransformVector(block.impactDirection);
    direction.NormaliseSafe();
    block.orientation = robot * mlLookAtConstrainedToZ(direction);
    m_directionTimer -= dt;
  } else {
    block.orientation = robot;
  }
  // The flash fades by one unit a second and rests at 0.1: 0.5 with a dt of 0.25 gives 0.25, and
  // the next such step stops at 0.1.
  block.impactIntensity = std::max(block.impactIntensity - dt, 0.1f);
}
