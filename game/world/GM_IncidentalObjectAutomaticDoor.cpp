/*
 * Opens a door when a player comes near and closes it when none is left, acting just on fully
 * closed or fully open doors.
 */
#include "game/world/GM_IncidentalObjectAutomaticDoor.h"

#include "game/flow/UT_Gather.h"
#include "game/world/GM_IncidentalPlayers.h"

void gmIncidentalObjectAutomaticDoor::Initialise(dbObject& object) {
  gmIncidentalObjectDoor::Initialise(object);
  const float radius = utGather(object, qorString("Radius"), 0.0f);
  radiusSquared = radius * radius;
}

void gmIncidentalObjectAutomaticDoor::Update(float dt) {
  gmIncidentalObjectDoor::Update(dt);
  const bool inside = gmIncidentalPlayers::FirstWithin(GetPosition(), radiusSquared) != nullptr;
  // While the door is opening or closing neither branch applies, so a change of distance waits for
  // the movement's end.
  if (inside && doorState == State_Closed) {
    doorState = State_Opening;
    PlayDoorSound();
  } else if (!inside && doorState == State_Open) {
    doorState = State_Closing;
    PlayDoorSound();
  }
}
