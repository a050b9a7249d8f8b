/*
 * Sets up its scrolling texture layer at construction, then advances the layer by the frame time
 * through the phase kept here.
 */
#include "game/ui/room/GM_UIWarpTunnelThreeController.h"

#include "graphics/device/GX_Color.h"

gmUIWarpTunnelThreeController::gmUIWarpTunnelThreeController(gxSceneNode* node) : gmUITextureScrollController(node) {
  SetUpTunnelLayer("envMap23hairline", gxColor(1.0f, 1.0f, 1.0f, 1.0f), 12);
}

void gmUIWarpTunnelThreeController::Update(float dt) {
  StepTunnelLayer(m_Phase, dt, 1.0f, 0.0f, 0.0f, 0.05f);
}
