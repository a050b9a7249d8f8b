// The collision entity of a prop from its prototype's shape ("IncidentalBackground"): at the record's transform,
// or following its body. Reacts to nothing itself; demolish and crumble build on it. The robot and the vehicles
// are held by it as by a wall, shots detonate on it, and the material hears of the robot, the vehicles and the
// shots that strike it, so the prop learns that it was hit.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalCollisionLogic_Box : public gmIncidentalCollisionLogic {
 public:
  static constexpr float c_torqueAttenuation = 0.3f;
  static constexpr const char* c_material = "IncidentalBackground";

  using gmIncidentalCollisionLogic::gmIncidentalCollisionLogic;
  void AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void DetachFrom(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void Execute(gmIncidentalObject&, gmIncidentalScene&, const plCollisionEvent&) const override {}
};
