// A triggered door of two swinging leaves, colliding through its leaves only (as the automatic hinged door).
#pragma once
#include "game/world/GM_IncidentalLeafCollision.h"
#include "game/world/GM_IncidentalObjectTriggeredDoor.h"

class gmIncidentalObjectTriggeredHingedDoor : public gmIncidentalObjectTriggeredDoor {
 public:
  gmIncidentalObjectTriggeredHingedDoor(dbObject& object, gmIncidentalScene& scene);

  // The door's update, then the door's own collision off and the leaves moved with their nodes.
  void Update(float dt) override;

  gmIncidentalLeafCollision leaves;
};
