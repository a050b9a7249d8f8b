// An automatic door of two swinging leaves: the door as a whole never collides; each leaf collides through
// its own shape (the prototype's first and second alternative collision models) where its node goes.
#pragma once
#include "game/world/GM_IncidentalLeafCollision.h"
#include "game/world/GM_IncidentalObjectAutomaticDoor.h"

class gmIncidentalObjectAutomaticHingedDoor : public gmIncidentalObjectAutomaticDoor {
 public:
  gmIncidentalObjectAutomaticHingedDoor(dbObject& object, gmIncidentalScene& scene);

  // The automatic door's update, then the door's own collision off and the leaves moved with their nodes.
  void Update(float dt) override;

  gmIncidentalLeafCollision leaves;
};
