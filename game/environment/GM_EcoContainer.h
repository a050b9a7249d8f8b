// The scene node that parents the level's vegetation (and the ocean): while a cell manager is current and its
// outside cell is hidden, everything below it is switched off and not culled.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmEcoContainer : public gxSceneNode {
 public:
  // The scene-node flag the cull sets and clears below the container.
  static constexpr unsigned int c_visibleFlag = 0x1;

  gmEcoContainer();
  ~gmEcoContainer() override = default;

  void Cull() override;

 private:
  // Sets or clears the flag on every node below the container, depth first.
  void SetBelow(bool visible);
};
