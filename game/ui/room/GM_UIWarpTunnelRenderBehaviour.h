// Draws a warp tunnel layer: loads its controller's texture offset before the node draws, leaving depth
// writing as it is.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUITextureScrollController;

class gmUIWarpTunnelRenderBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  explicit gmUIWarpTunnelRenderBehaviour(gmUITextureScrollController* controller) : m_controller(controller) {}
  ~gmUIWarpTunnelRenderBehaviour() override;

  void PreRender() override;
  void PostRender() override {}

  // Cleared by the controller when it goes first.
  gmUITextureScrollController* m_controller;
};
