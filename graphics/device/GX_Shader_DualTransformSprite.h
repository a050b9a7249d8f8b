// The sprite shader of dual-field drawing: the sprites once per field through each field's camera, each
// pass limited to its scan lines by the register blocks its context carries.
#pragma once
#include "graphics/device/GX_Shader.h"

class mlVector3D;

class gxShader_DualTransformSprite : public gxShader {
 public:
  static constexpr int kContextSize = 19;

  gxShader_DualTransformSprite();
  ~gxShader_DualTransformSprite() override;

  void LoadContext() override;

  // Setters of the shared sprite sources, each marking its source changed (the radius maximum does not).
  static void SetSpriteRadius(float radius);
  static void SetSpriteRadiusMax(float radius);
  static void SetDrawQuads(bool drawQuads);
  // Corner 0 = (-offsets[0].x, -offsets[0].y) keeping its z; corner 1 = offsets[1].
  static void SetSpriteOffsets(const mlVector3D* offsets);
  // The four quad corners = offsets[0..3].
  static void SetQuadOffsets(const mlVector3D* offsets);
};
