/*
 * Keeps a projectile's place in its collision helper, so motion and collision share one transform.
 * Each accessor checks for the helper first, because it is null until SetCollisionHelper supplies
 * one.
 */
#include "game/weapons/logic/GM_WeaponLogic2.h"

#include "collision/PL_CollisionHelper.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"

// A namespace-scope const is local to its source file by default; the header's extern declaration
// is what lets other files link to it.
const gmPathEstimator_Straight c_straightPathEstimator;

void gmWeaponLogic2::SetPositionAndOrientation(const mlVector3D& position, const mlQuaternion& orientation) {
  if (m_collisionHelper == nullptr) return;
  m_collisionHelper->transform.SetTranslation(position);
  m_collisionHelper->transform.SetRotation(orientation);
}

void gmWeaponLogic2::SetPosition(const mlVector3D& position) {
  if (m_collisionHelper != nullptr) m_collisionHelper->transform.SetTranslation(position);
}

void gmWeaponLogic2::SetOrientation(const mlQuaternion& orientation) {
  if (m_collisionHelper != nullptr) m_collisionHelper->transform.SetRotation(orientation);
}

// The reference follows the helper's live transform, so later setter calls show through it.
const mlTransform& gmWeaponLogic2::GetTransform() const {
  return m_collisionHelper != nullptr ? m_collisionHelper->transform : mlTransformIdentity;
}

const mlMatrix3x4& gmWeaponLogic2::GetMatrix() const {
  return m_collisionHelper != nullptr ? m_collisionHelper->transform.GetMatrix() : mlMatrix3x4Identity;
}

mlQuaternion gmWeaponLogic2::GetOrientation() const {
  return m_collisionHelper != nullptr ? m_collisionHelper->transform.GetRotation() : mlQuaternionIdentity;
}

mlVector3D gmWeaponLogic2::GetPosition() const {
  return m_collisionHelper != nullptr ? m_collisionHelper->transform.GetTranslation() : mlVector3DZero;
}
