/*
 * Measures how far a creature moved and turned since the last update, and from that how far a
 * point riding on it moved.
 */
#include "game/actors/animation/GM_CreatureMotionWithPositionAndRotationDelta.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"

void gmCreatureMotionWithPositionAndRotationDelta::Update(gmCreatureBase* creature, float dt) {
  // Only an active drop ship is measured by its body; in other states its creature position and
  // orientation count.
  const auto* dropShip = creature->IsOfCreatureType(gmCreatureDropShip::c_creatureType) &&
                                 creature->GetStatus() == gmCreatureBase::Status_Active
                             ? static_cast<const gmCreatureDropShip*>(creature)
                             : nullptr;
  const mlVector3D position = dropShip != nullptr ? dropShip->GetBodyPosition() : creature->GetPosition();
  m_positionDelta = position - m_lastPosition;
  // Below a millisecond the plain movement stands in for velocity, avoiding a division by zero or
  // a huge result.
  m_velocity = dt >= 0.001f ? m_positionDelta * (1.0f / dt) : m_positionDelta;
  m_lastPosition = position;
  const mlQuaternion orientation = dropShip != nullptr ? dropShip->GetBodyOrientation() : creature->GetOrientation();
  // This is the conjugate with all four signs flipped, which is the same rotation; an unturned
  // body thus yields w = -1.
  const mlQuaternion inverse(-m_lastOrientation.w, m_lastOrientation.x, m_lastOrientation.y, m_lastOrientation.z);
  m_orientationDelta = orientation * inverse;
  m_lastOrientation = orientation;
}

// After Update, m_lastPosition is the body's newest position. Without a turn the last two terms
// cancel, leaving the body's own movement.
mlVector3D gmCreatureMotionWithPositionAndRotationDelta::GetPositionDeltaAt(const mlVector3D& point) const {
  const mlVector3D r = point - m_lastPosition;
  return m_positionDelta + m_orientationDelta.TransformVector(r) - r;
}

void gmCreatureMotionWithPositionAndRotationDelta::Initialise() {
  m_velocity = mlVector3DZero;
  m_positionDelta = mlVector3DZero;
  m_lastPosition = mlVector3DZero;
  m_orientationDelta = mlQuaternionIdentity;
  m_lastOrientation = mlQuaternionIdentity;
}
