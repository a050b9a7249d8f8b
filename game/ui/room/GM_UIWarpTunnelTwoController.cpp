/*
 * Gives its layer a bluish tint with alpha 220 of 255, then steps it each update through its own
 * phase.
 */
#include "game/ui/room/GM_UIWarpTunnelTwoController.h"

#include "graphics/device/GX_Color.h"

gmUIWarpTunnelTwoController::gmUIWarpTunnelTwoController(gxSceneNode* node) : gmUITextureScrollController(node) {
  SetUpTunnelLayer("lighting_zap0A03", gxColor(0.42745098f, 0.45490196f, 1.0f, 0.8627451f), 10);
}

void gmUIWarpTunnelTwoController::Update(float dt) {
  StepTunnelLayer(m_Phase, dt, 2.0f, -1.0f, 0.0f, 0.0f);
}
