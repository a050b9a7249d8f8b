// The collision of a flying piece: a box of its own of the piece's radius ("IncidentalDebris"), movable and
// following its body. Detaching drops the entity and the box; the body stays for the piece's update until
// the piece is decommissioned. The crumble's pieces and the demolish's main pieces ("Gib") use it.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalCollisionLogic_CrumbleGib : public gmIncidentalCollisionLogic {
 public:
  using gmIncidentalCollisionLogic::gmIncidentalCollisionLogic;
  void AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void DetachFrom(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void Execute(gmIncidentalObject&, gmIncidentalScene&, const plCollisionEvent&) const override {}
};
