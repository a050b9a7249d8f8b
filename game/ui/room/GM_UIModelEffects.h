// A room model drawn by the warp-gate shader over the downsampled picture of the screen: the gate and the
// tunnel. Its mesh shows the screen copy in texture slot 0 and its own texture in slot 1.
#pragma once
#include "game/ui/room/GM_UIModel.h"

class gmUIModelEffects : public gmUIModel {
 public:
  static constexpr int c_flags = 0xB8;
  static constexpr int c_lightingDomain = -1;
  static constexpr int c_displayList = 30;
  static constexpr int c_meshDisplayList = 3;
  static constexpr char c_shaderBlock[] = "gmShader_WarpGate";

  void Initialise(dbObject* object) override;
};
