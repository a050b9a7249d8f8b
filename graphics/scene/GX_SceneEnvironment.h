// What a scene owns besides its nodes: the global light and the fog. The scene display applies it as render
// state before it culls and again before it draws.
#pragma once
#include "graphics/scene/GX_SceneFog.h"
#include "graphics/scene/GX_SceneLighting.h"

class gxSceneEnvironment {
 public:
  gxSceneEnvironment();
  // Deletes the fog's console object too.
  virtual ~gxSceneEnvironment();
  gxSceneEnvironment(const gxSceneEnvironment&) = delete;
  gxSceneEnvironment& operator=(const gxSceneEnvironment&) = delete;

  // The ambient colour (render state 9), the two light scales (render values 5 and 6) and device light 0.
  virtual void ApplyRenderState();

  gxSceneFog* GetFog() { return &m_fog; }
  gxSceneLighting* GetLighting() { return &m_lighting; }

 private:
  gxSceneLighting m_lighting;
  gxSceneFog m_fog;
};

// 0xAARRGGBB of the colour with every component times `scale`: each byte (int)(255 * component * scale)
// AND 255.
unsigned int gxInternal_PackScaledColor(const gxColor& color, float scale);
