/*
 * Moves a piece of rubble by its physics body and retires the record by its update count. A record
 * without a body still ages and goes.
 */
#include "game/world/incidental/GM_IncidentalUpdateLogic_BuildingRubble.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_Physics.h"
#include "foundation/util/UT_Localisation.h"
#include "game/world/incidental/GM_IncidentalDestruction.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUpdateLogic_Gib.h"
#include "game/world/incidental/GM_IncidentalUtil.h"

void gmIncidentalUpdateLogic_BuildingRubble::Execute(gmIncidentalObject& record, gmIncidentalScene& scene) const {
  if (record.physics != nullptr) {
    plPhysics& body = *record.physics;
    body.AddForce(mlVector3D(0.0f, 0.0f, -gmIncidentalUpdateLogic_Gib::c_gravity * body.GetMass()));
    // Copying the body before the tick is what leaves the record one step behind; the gib logic
    // does it after.
    gmIncidentalDestruction::FollowBody(record);
    body.Tick(utLocalisation::GetTimeStep());
  }
  if (record.collisionEntity != nullptr) record.collisionEntity->SetVisible(record.updateCount >= c_hiddenUpdates);
  if (record.updateCount >= c_lifeUpdates) {
    // Each switch to -1 detaches the logic and clears its index, so DecommissionObject does not
    // detach it a second time.
    gmIncidentalUtil::ApplyUpdateLogic(record, scene, -1, true);
    gmIncidentalUtil::ApplyReactionLogic(record, scene, gmIncidentalEvent_Collision, -1, true);
    gmIncidentalUtil::ApplyCullLogic(record, scene, -1, true);
    gmIncidentalUtil::DecommissionObject(record, scene);
  }
}
