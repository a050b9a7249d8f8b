/*
 * Works out the strength and the origin of an explosion on a ragdoll from one hit, keeping no
 * state between calls.
 */
#include "game/enemies/commands/GM_RagdollBlast.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_DamageDetails.h"

#include <algorithm>

namespace {
constexpr float c_blastNear = 2.7f;
constexpr float c_blastFar = 5.0f;
// In radians, about 75 degrees.
constexpr float c_blastTurn = -1.3089969f;
}  // namespace

float gmRagdollBlast::Force(const gmDamageDetails& hit) {
  float force = hit.pushStrength;
  if (hit.weaponType == c_grenadeLauncher) {
    force *= 2.0f;
  } else if (hit.weaponType == c_explosionBlast || hit.weaponType == c_limpetMine || hit.weaponType == c_dropMine) {
    force *= 2.5f;
  }
  return force;
}

mlVector3D gmRagdollBlast::Centre(const mlVector3D& bodyPosition, const mlVector3D& hitPosition, float radius) {
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  mlVector3D d = hitPosition - bodyPosition;
  float distance = d.Magnitude();
  const float clamped = std::clamp(distance, c_blastNear, c_blastFar);
  // A hit 1 away is pushed out to 2.7 and one 8 away is drawn in to 5; the direction stays the
  // same.
  if (distance > 0.0f) d *= clamped / distance;
  distance = clamped;
  mlVector3D axis = mlVectorCross(d, up);
  if (!axis.NormaliseSafe()) return hitPosition - up * (c_hitLowering * radius);
  mlQuaternion turn;
  turn.SetRotationAxisAndAngle(axis, c_blastTurn);
  const mlVector3D turned = turn.TransformVector(d);
  // A hit more than about 15 degrees below level, turned 75 further, would swing past straight
  // down to the far side and throw the body back toward the hit.
  if (d.x * turned.x + d.y * turned.y < 0.0f) return bodyPosition - up * distance;
  return bodyPosition + turned;
}
