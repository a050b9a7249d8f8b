/*
 * Drives a flying piece by its physics body, with speed limits set on attaching, and decides each
 * update whether it still collides or still exists.
 */
#include "game/world/incidental/GM_IncidentalUpdateLogic_Gib.h"

#include "collision/PL_Physics.h"
#include "foundation/util/UT_Localisation.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"

void gmIncidentalUpdateLogic_Gib::AttachTo(gmIncidentalObject& record, gmIncidentalScene&) const {
  if (record.physics == nullptr) return;
  record.physics->SetMaxAngularSpeed(3.0f);
  record.physics->SetMaxSpeed(100.0f);
}

void gmIncidentalUpdateLogic_Gib::Execute(gmIncidentalObject& record, gmIncidentalScene& scene) const {
  using namespace gmIncidentalDestruction;
  // Tested before the body is used: a record without one is retired, and the return matters
  // because decommissioning has reset the record.
  if (record.visibility == gmIncidentalObject::c_visibilityNotDrawn || record.updateCount > FramesFor(c_lifeSeconds) ||
      record.physics == nullptr) {
    gmIncidentalUtil::DecommissionObject(record, scene);
    return;
  }
  plPhysics& body = *record.physics;
  body.AddForce(mlVector3D(0.0f, 0.0f, -c_gravity * body.GetMass()));
  body.AddForce(body.GetVelocity() * -c_drag);
  body.Tick(utLocalisation::GetTimeStep());
  FollowBody(record);
  const mlVector3D velocity = body.GetVelocity();
  // The vector product is a dot product, so squares are compared: velocity (0.5, 0.5, 0.5) gives
  // 0.75, below 1, and counts as slow.
  const bool slow = velocity * velocity < c_restingSpeed * c_restingSpeed;
  if ((slow || record.updateCount > FramesFor(c_collidingSeconds)) && record.collisionEntity != nullptr)
    gmIncidentalUtil::ApplyReactionLogic(record, scene, gmIncidentalEvent_Collision, -1, true);
}
