// The fogged translucent list's behaviour: its context with depth write off, and after it, in every frame,
// the shadows of view 0's two static-scene lists.
#pragma once
#include "game/render/displaylists/GM_DisplayListContextSwitcher.h"

class gxSceneDisplay;

class gmDisplayListShadowBehaviour : public gmDisplayListContextSwitcher {
 public:
  using gmDisplayListContextSwitcher::gmDisplayListContextSwitcher;

  void PreRender() override;
  void PostRender() override;

  gxDisplayList* GetStaticSceneList() const { return m_staticSceneList; }
  gxDisplayList* GetStaticSceneWorldSpaceList() const { return m_staticSceneWorldSpaceList; }

  // View 0's scene display, or null while there is no view manager or view 0.
  static gxSceneDisplay* (*s_viewZeroDisplay)();

 private:
  gxDisplayList* m_staticSceneList = nullptr;
  gxDisplayList* m_staticSceneWorldSpaceList = nullptr;
};
