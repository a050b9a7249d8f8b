// A flying piece: falls under gravity and drag, follows its body, stops colliding once it slows below 1 or
// after 6 s, and goes once it was not drawn in its last cull or after 15 s.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalUpdateLogic_Gib : public gmIncidentalUpdateLogic {
 public:
  static constexpr float c_lifeSeconds = 15.0f;
  static constexpr float c_collidingSeconds = 6.0f;
  static constexpr float c_gravity = 9.8f;
  static constexpr float c_drag = 0.0025f;
  static constexpr float c_restingSpeed = 1.0f;

  using gmIncidentalUpdateLogic::gmIncidentalUpdateLogic;
  void AttachTo(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
};
