// Layer one of the warp tunnel behind the gate: "warp_smog01" scrolled at 0.3 texture widths a second along
// (1, -1).
#pragma once
#include "game/ui/room/GM_UITextureScrollController.h"

class gmUIWarpTunnelOneController : public gmUITextureScrollController {
 public:
  explicit gmUIWarpTunnelOneController(gxSceneNode* node);
  void Update(float dt) override;

  float m_Phase = 0.0f;
};
