/*
 * Dresses its node as a tunnel layer, then slides the texture diagonally: after one second the
 * offset is (0.3, -0.3).
 */
#include "game/ui/room/GM_UIWarpTunnelOneController.h"

#include "graphics/device/GX_Color.h"

gmUIWarpTunnelOneController::gmUIWarpTunnelOneController(gxSceneNode* node) : gmUITextureScrollController(node) {
  SetUpTunnelLayer("warp_smog01", gxColor(0.2f, 0.25882354f, 0.25490198f, 1.0f), 0);
}

void gmUIWarpTunnelOneController::Update(float dt) {
  StepTunnelLayer(m_Phase, dt, 1.0f, -1.0f, 0.0f, 0.0f);
}
