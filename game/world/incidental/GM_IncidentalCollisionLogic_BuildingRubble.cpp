/*
 * Gives a piece of rubble a movable sphere for collision and has the record follow its body when a
 * collision is reported. DetachFrom takes down the entity, the model and the physics object in
 * that order.
 */
#include "game/world/incidental/GM_IncidentalCollisionLogic_BuildingRubble.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModel.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"

void gmIncidentalCollisionLogic_BuildingRubble::AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const {
  const float r = gmIncidentalDestruction::PieceRadius(record, scene);
  // The sphere is attached before the entity is requested, and DetachFrom releases it even when no
  // entity was made.
  record.AttachCollisionModel(plCollisionModel::kTypeSphere, sphereModelData{mlVector3DZero, r});
  plCollisionEntity* entity = record.AttachCollisionEntity("IncidentalDebris", nullptr);
  if (entity == nullptr) return;
  entity->SetImmovable(false);
  entity->SetVisible(true);
  entity->Teleport();
}

void gmIncidentalCollisionLogic_BuildingRubble::DetachFrom(gmIncidentalObject& record, gmIncidentalScene&) const {
  if (record.collisionEntity != nullptr || record.collisionModelPath != nullptr) record.ReleaseCollisionEntity();
  record.ReleaseCollisionModel();
  record.ReleasePhysicsObject();
}

void gmIncidentalCollisionLogic_BuildingRubble::Execute(gmIncidentalObject& record, gmIncidentalScene&,
                                                        const plCollisionEvent&) const {
  // The event's contents are not read; a hit only prompts the update.
  gmIncidentalDestruction::FollowBody(record);
}
