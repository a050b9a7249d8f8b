// Draws a scrolled mesh: before the node draws it loads its controller's texture offset into the texture
// transform and the UI shader group and turns depth writes off; after, depth writes go back on.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUITextureScrollController;

class gmUITextureScrollRenderBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  explicit gmUITextureScrollRenderBehaviour(gmUITextureScrollController* controller) : m_controller(controller) {}
  ~gmUITextureScrollRenderBehaviour() override;

  void PreRender() override;
  void PostRender() override;

  // Loads the controller's offset (none: no offset) into the texture transform and shader group 12.
  static void LoadTextureOffset(const gmUITextureScrollController* controller);

  // Cleared by the controller when it goes first.
  gmUITextureScrollController* m_controller;
};
