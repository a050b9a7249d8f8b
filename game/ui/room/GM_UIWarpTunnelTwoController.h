// Layer two of the warp tunnel behind the gate: "lighting_zap0A03" scrolled at 0.3 texture widths a second along
// (2, -1).
#pragma once
#include "game/ui/room/GM_UITextureScrollController.h"

class gmUIWarpTunnelTwoController : public gmUITextureScrollController {
 public:
  explicit gmUIWarpTunnelTwoController(gxSceneNode* node);
  void Update(float dt) override;

  float m_Phase = 0.0f;
};
