// The collision of a building's rubble: a sphere of its own of the node's radius ("IncidentalDebris"),
// movable; the record follows its body. Detaching releases the entity, the sphere and the body.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalCollisionLogic_BuildingRubble : public gmIncidentalCollisionLogic {
 public:
  using gmIncidentalCollisionLogic::gmIncidentalCollisionLogic;
  void AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void DetachFrom(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, const plCollisionEvent& event) const override;
};
