// The sky list's behaviour: the context, then depth write as the weather asks for the sky; off after the sky.
#pragma once
#include "game/render/displaylists/GM_DisplayListContextSwitcher.h"

class gmDisplayListSkyBehaviour : public gmDisplayListContextSwitcher {
 public:
  using gmDisplayListContextSwitcher::gmDisplayListContextSwitcher;

  void PreRender() override;
  void PostRender() override;

  // The current weather's sky depth-write flag; unset (no weather) means off.
  static bool (*s_skyDepthWrite)();
};
