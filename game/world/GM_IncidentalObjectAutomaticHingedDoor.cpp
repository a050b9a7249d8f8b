/*
 * Replaces an automatic door's single collision object with one for each swinging leaf.
 */
#include "game/world/GM_IncidentalObjectAutomaticHingedDoor.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"

gmIncidentalObjectAutomaticHingedDoor::gmIncidentalObjectAutomaticHingedDoor(dbObject& object,
                                                                             gmIncidentalScene& owner)
    : gmIncidentalObjectAutomaticDoor(object, owner) {
  leaves.Create(*this, c_leafOne, c_leafTwo);
}

void gmIncidentalObjectAutomaticHingedDoor::Update(float dt) {
  gmIncidentalObjectAutomaticDoor::Update(dt);
  // Repeated after the base update, so the whole door ends the frame inactive whatever that update
  // did.
  if (doorCollision != nullptr) doorCollision->SetActive(false);
  leaves.Follow(*this);
}
