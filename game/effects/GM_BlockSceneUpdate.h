// A scene node that stops the scene's update walk: the particle pipeline effects hang below it and are
// advanced by the effect components that own them, never by the traversal.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmBlockSceneUpdate : public gxSceneNode {
 public:
  gmBlockSceneUpdate() = default;
  ~gmBlockSceneUpdate() override;

  void Update() override {}
};
