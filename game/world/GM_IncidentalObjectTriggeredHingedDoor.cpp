/*
 * Gives the door one collision per leaf in place of its own: the constructor creates them, and
 * each Update runs the door first, then moves the leaves after it.
 */
#include "game/world/GM_IncidentalObjectTriggeredHingedDoor.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"

gmIncidentalObjectTriggeredHingedDoor::gmIncidentalObjectTriggeredHingedDoor(dbObject& object,
                                                                             gmIncidentalScene& owner)
    : gmIncidentalObjectTriggeredDoor(object, owner) {
  leaves.Create(*this, c_leafOne, c_leafTwo);
}

void gmIncidentalObjectTriggeredHingedDoor::Update(float dt) {
  gmIncidentalObjectDoor::Update(dt);
  if (doorCollision != nullptr) doorCollision->SetActive(false);
  leaves.Follow(*this);
}
