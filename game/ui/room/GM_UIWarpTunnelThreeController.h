// Layer three of the warp tunnel behind the gate: "envMap23hairline" scrolled at 0.3 texture widths a second along
// (1, 0).
#pragma once
#include "game/ui/room/GM_UITextureScrollController.h"

class gmUIWarpTunnelThreeController : public gmUITextureScrollController {
 public:
  explicit gmUIWarpTunnelThreeController(gxSceneNode* node);
  void Update(float dt) override;

  float m_Phase = 0.0f;
};
