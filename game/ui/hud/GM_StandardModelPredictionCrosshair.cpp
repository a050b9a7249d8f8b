/*
 * Passes the fixed crosshair bit 0x0008 to the shared prediction crosshair.
 */
#include "game/ui/hud/GM_StandardModelPredictionCrosshair.h"

gmStandardModelPredictionCrosshair::gmStandardModelPredictionCrosshair(const mlVector2D& position, gmHUD* hud)
    : gmModelPredictionCrosshair(position, hud, 0x0008) {}
