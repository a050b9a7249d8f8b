/*
 * Gives a flying piece a box of its own and a collision entity on it, and takes both back on
 * detaching.
 */
#include "game/world/incidental/GM_IncidentalCollisionLogic_CrumbleGib.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModel.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"

void gmIncidentalCollisionLogic_CrumbleGib::AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const {
  const float r = gmIncidentalDestruction::PieceRadius(record, scene);
  // The box must come first, as the null scene below makes the entity use the record's own model.
  // A radius of 0.5 gives a cube with sides of 1.0.
  record.AttachCollisionModel(plCollisionModel::kTypeBox, boxModelData{mlVector3D(-r, -r, -r), mlVector3D(r, r, r)});
  plCollisionEntity* entity = record.AttachCollisionEntity("IncidentalDebris", nullptr);
  if (entity == nullptr) return;
  entity->SetImmovable(false);
  entity->SetVisible(true);
  entity->Teleport();
}

void gmIncidentalCollisionLogic_CrumbleGib::DetachFrom(gmIncidentalObject& record, gmIncidentalScene&) const {
  // The entity goes before the box it was built on.
  if (record.collisionEntity != nullptr || record.collisionModelPath != nullptr) record.ReleaseCollisionEntity();
  record.ReleaseCollisionModel();
}
