// The collision entity of a prop from its prototype's shape ("IncidentalBox"): at the record's transform, or
// following its body. Reacts to nothing itself; demolish and crumble build on it. The box material tests the
// shots and bodies that hit it, so the prop hears of them ("IncidentalBackground" tests nothing: a prop of that
// material would never learn that it was hit).
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalCollisionLogic_Box : public gmIncidentalCollisionLogic {
 public:
  static constexpr float c_torqueAttenuation = 0.3f;
  static constexpr const char* c_material = "IncidentalBox";

  using gmIncidentalCollisionLogic::gmIncidentalCollisionLogic;
  void AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void DetachFrom(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void Execute(gmIncidentalObject&, gmIncidentalScene&, const plCollisionEvent&) const override {}
};
