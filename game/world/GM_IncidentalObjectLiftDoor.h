// A lift whose model also carries two door leaves ("doorcollisionone", "doorcollisiontwo") that the lift's own
// animation moves; each collides through its own shape (the first and second alternative collision models).
#pragma once
#include "game/world/GM_IncidentalLeafCollision.h"
#include "game/world/GM_IncidentalObjectLift.h"

class gmIncidentalObjectLiftDoor : public gmIncidentalObjectLift {
 public:
  gmIncidentalObjectLiftDoor(dbObject& object, gmIncidentalScene& scene);

  // The lift's update, then the leaves moved with their nodes.
  void Update(float dt) override;

  gmIncidentalLeafCollision doors;
};
