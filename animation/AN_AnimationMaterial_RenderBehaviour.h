// The drawing step of a material channel on one node: before the prototype mesh draws it writes the texture
// transform and the animated colour and opacity; after it, it puts the colour and opacity back.
#pragma once
#include "animation/AN_AnimationChannel_RenderBehaviour.h"
#include "graphics/device/GX_Color.h"

class anAnimationMaterial;
class anAnimationNode_RenderBehaviourProxy;
class gxShader;

class anAnimationMaterial_RenderBehaviour : public anAnimationChannel_RenderBehaviour {
 public:
  anAnimationMaterial_RenderBehaviour(anAnimationMaterial* owner, anAnimationNode_RenderBehaviourProxy* nodeProxy,
                                      gxShader* shader)
      : channel(owner), textureTransformShader(shader), proxy(nodeProxy) {}
  // Gives the shader back to the render device.
  ~anAnimationMaterial_RenderBehaviour() override;

  void PreRender(gxSceneNode* node) override;
  void PostRender(gxSceneNode* node) override;

  anAnimationMaterial* channel;
  gxShader* textureTransformShader;
  anAnimationNode_RenderBehaviourProxy* proxy;

  // What the first pre-render of a node found, until the following post-render puts it back.
  static bool s_diffuseColorApplied;
  static bool s_transparencyApplied;
  static gxColor s_originalDiffuseColor;
  static float s_originalTransparency;
};
