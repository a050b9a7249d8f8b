// A door that opens while a player is within its "Radius" of it and closes again once none is; a door that is
// moving always finishes its movement first.
#pragma once
#include "game/world/GM_IncidentalObjectDoor.h"

class gmIncidentalObjectAutomaticDoor : public gmIncidentalObjectDoor {
 public:
  using gmIncidentalObjectDoor::gmIncidentalObjectDoor;

  // The door's, then "Radius" (stored squared; without it the door never opens).
  void Initialise(dbObject& object) override;
  // The door's update, then the players' distance.
  void Update(float dt) override;

  float radiusSquared = 0.0f;
};
