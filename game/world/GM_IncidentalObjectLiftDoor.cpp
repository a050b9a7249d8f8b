/*
 * Updates the lift first, so that the two door collision shapes follow nodes the lift has already
 * handled.
 */
#include "game/world/GM_IncidentalObjectLiftDoor.h"

gmIncidentalObjectLiftDoor::gmIncidentalObjectLiftDoor(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectLift(object, owner) {
  doors.Create(*this, "doorcollisionone", "doorcollisiontwo");
}

void gmIncidentalObjectLiftDoor::Update(float dt) {
  gmIncidentalObjectLift::Update(dt);
  doors.Follow(*this);
}
