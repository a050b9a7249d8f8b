// The HUD's prediction crosshair: the model-prediction crosshair with the crosshair bit 0x0008.
#pragma once
#include "game/ui/hud/GM_ModelPredictionCrosshair.h"

class gmStandardModelPredictionCrosshair : public gmModelPredictionCrosshair {
 public:
  gmStandardModelPredictionCrosshair(const mlVector2D& position, gmHUD* hud);
};
