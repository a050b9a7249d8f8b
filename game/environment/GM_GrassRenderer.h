// The scene node that draws the level's grass: after the static scene, the grass over the marked ground
// elements of the static-scene lists of view 0 (the static scene's, then the world-space one's).
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmDisplayList_StaticScene;

class gmGrassRenderer : public gxSceneNode {
 public:
  // The display lists of view 0's scene display that hold the static scene and the world-space static scene.
  static constexpr int c_staticSceneList = 11;
  static constexpr int c_worldSpaceStaticSceneList = 12;
  // The list the node itself draws in.
  static constexpr int c_displayListIndex = 16;

  // Flags 0x1 and 0x2, display list 16, named "GrassRenderer".
  gmGrassRenderer();
  ~gmGrassRenderer() override = default;

  void Render() override;

 private:
  gmDisplayList_StaticScene* m_staticScene = nullptr;
  gmDisplayList_StaticScene* m_worldSpaceStaticScene = nullptr;
};
