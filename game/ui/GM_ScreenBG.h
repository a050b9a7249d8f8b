// A UI screen with a full-screen background texture.
// Stand-in: loads its items' resources only; no background texture yet.
#pragma once
#include "game/ui/GM_Screen.h"

class gmScreenBG : public gmScreen {
 public:
  void LoadResources() override { gmScreen::LoadResources(); }
};
