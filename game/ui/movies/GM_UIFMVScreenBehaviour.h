// Draws the level ring's movie screen: the movie frame fills only part of its power-of-two texture, so the
// texture transform is scaled by that part before the screen draws, and the screen writes no depth.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gxSceneNode;

class gmUIFMVScreenBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  // Puts the UI shader group's "TextureTransform" block on every geometry set of `node`, which must be a
  // mesh surface (anything else is left as it is).
  gmUIFMVScreenBehaviour(gxSceneNode* node, float uShare, float vShare);
  ~gmUIFMVScreenBehaviour() override = default;
  // A copy with the same shares, for each node it is set on.
  gxSceneNodeBehaviour* Clone() const override;

  // The texture transform scaled by the shares; depth writes off.
  void PreRender() override;
  // Depth writes back on.
  void PostRender() override;

  float GetUShare() const { return m_uShare; }
  float GetVShare() const { return m_vShare; }

 private:
  gmUIFMVScreenBehaviour(float uShare, float vShare) : m_uShare(uShare), m_vShare(vShare) {}

  float m_uShare;
  float m_vShare;
};
