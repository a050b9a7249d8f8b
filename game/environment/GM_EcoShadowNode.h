// The one node of the tree shadows' sub scene: it draws, top-down into the shadow texture, one additive
// sprite per tree in the shadow disc, the creatures' circle shadows, a fade rectangle over both, and the
// scorch marks, which the fade leaves as they are.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_SceneNode.h"

class mlxSphere;

class gmEcoShadowNode : public gxSceneNode {
 public:
  gmEcoShadowNode();
  ~gmEcoShadowNode() override = default;

  void Render() override;

  // The fade rectangle's corners: black with the fade level's alpha.
  static gxScreenVertex s_topLeft;
  static gxScreenVertex s_bottomRight;
  // The ecosystem manager's shadow sphere.
  static const mlxSphere* s_boundingSphereQuery;
};
