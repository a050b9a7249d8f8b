// The render behaviour a mesh with selective translucency gets: depth writes on again after it is drawn.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

// The depth-write setting put back after such a mesh.
extern bool g_gmBaseDepthWriteOption;

class gmReenableDepthWriteBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  // Regulated depth write to g_gmBaseDepthWriteOption.
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmReenableDepthWriteBehaviour; }
};
