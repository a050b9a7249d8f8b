// A building's rubble: falls for 151 updates, a frame behind its body, invisible to collision for its first
// 10, then goes.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalUpdateLogic_BuildingRubble : public gmIncidentalUpdateLogic {
 public:
  static constexpr int c_hiddenUpdates = 10;
  static constexpr int c_lifeUpdates = 151;

  using gmIncidentalUpdateLogic::gmIncidentalUpdateLogic;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene) const override;
};
