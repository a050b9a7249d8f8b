// Draws a record's prototype model (or its own node) at the record's transform and notes whether anything
// was queued for drawing.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"

class gmIncidentalCullLogic_Normal : public gmIncidentalCullLogic {
 public:
  using gmIncidentalCullLogic::gmIncidentalCullLogic;
  void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, float farClip) const override;
};
