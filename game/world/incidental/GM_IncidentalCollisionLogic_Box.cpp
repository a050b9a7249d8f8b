/*
 * Gives a prop its box-material collision entity and softens its torque when one was made, and
 * releases it on detach.
 */
#include "game/world/incidental/GM_IncidentalCollisionLogic_Box.h"

#include "collision/PL_CollisionEntity.h"
#include "game/world/incidental/GM_IncidentalScene.h"

void gmIncidentalCollisionLogic_Box::AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const {
  if (plCollisionEntity* entity = record.AttachCollisionEntity(c_material, &scene))
    entity->SetTorqueAttenuation(c_torqueAttenuation);
}

void gmIncidentalCollisionLogic_Box::DetachFrom(gmIncidentalObject& record, gmIncidentalScene&) const {
  // Either pointer is enough to call for the release; a record with neither is left alone.
  if (record.collisionEntity != nullptr || record.collisionModelPath != nullptr) record.ReleaseCollisionEntity();
}
