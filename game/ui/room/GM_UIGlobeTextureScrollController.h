// The level select globe's texture: its v offset runs down by 0.017 an update and wraps at -1 to 0.
#pragma once
#include "game/ui/room/GM_UITextureScrollController.h"

class gmUIGlobeTextureScrollController : public gmUITextureScrollController {
 public:
  explicit gmUIGlobeTextureScrollController(gxSceneNode* node) : gmUITextureScrollController(node) {}
  void Update(float dt) override;
};
