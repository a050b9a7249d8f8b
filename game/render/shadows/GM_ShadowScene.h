// The sub-scene that draws one character into a caster's surface, then blurs it by a texel, empties its
// border and copies green into alpha for the caster's 8-bit view.
#pragma once
#include "game/render/scenes/GM_SubScene.h"

class gmShadowScene : public gmSubScene {
 public:
  gxRenderSurface* RenderSurface() override { return m_currentSurface; }
  void PreEndFrame() override;
  void UpdateRenderSurface(bool saveTransforms);
  void SetCurrentSurface(gxRenderSurface* surface) { m_currentSurface = surface; }

 private:
  gxRenderSurface* m_currentSurface = nullptr;
};

// Each leaves out one step of the shadow texture's making.
extern bool g_gmShadowBlur1Enable;
extern bool g_gmShadowBlur2Enable;
extern bool g_gmShadowCopySurfaceEnable;
extern bool g_gmShadowCopyHi8Enable;
