// One drawing of the snow's shared brush: a scene node under a cluster's motion interpolator whose scale is
// the brush scale times its own; it draws the brush's flakes as sprites through the current shader group's
// sprite block, with the flake texture.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gxMicrocodeClient;
class gxTexture;

// The brush scale of the snow globals ("Brush Scale").
extern float g_brushScale;

class gmSnowMeshProxy : public gxSceneNode {
 public:
  static constexpr float c_scale = 9.0f;
  // The vertex format whose block draws sprites.
  static constexpr int c_spriteFormat = 13;

  gmSnowMeshProxy(gxMicrocodeClient* brush, gxTexture* texture, float scale = c_scale);
  ~gmSnowMeshProxy() override;

  void Render() override;

  gxMicrocodeClient* GetBrush() const { return m_brush; }
  float GetProxyScale() const { return m_scale; }

 private:
  gxMicrocodeClient* m_brush;
  gxTexture* m_texture;
  float m_scale;
};
