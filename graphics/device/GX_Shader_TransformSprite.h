// Point sprites or textured quads around each vertex, sized by the sprite radius and each vertex's own size.
// Owns the sprite context sources both sprite shaders read.
#pragma once
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Shader.h"

// The sprite context: its first float is the sprite radius.
struct gxSpriteContext {
  float radius;
  float unused[3];
};

// Corner offsets of quads (x, y, z; the fourth float is not read) and sprites, and whether to draw quads.
struct gxDualSpriteContext {
  mlVector4D quadCorners[4];
  mlVector4D spriteCorners[2];
  bool drawQuads;
};

extern gxSpriteContext g_spriteContext;
extern gxDualSpriteContext g_dualSpriteContext;
extern gxShaderContextSource<gxSpriteContext> g_spriteShaderSource;
extern gxShaderContextSource<gxDualSpriteContext> g_dualSpriteShaderSource;
// Largest half-size of a sprite in pixels (not a source: changing it alone sends nothing).
extern float g_spriteRadiusMax;
// Screen size per unit of sprite size (0.15625): the sprite shaders and the particles' sprite, quad and
// streak blocks scale by it.
extern float g_spriteSizeCorrection;

class gxShader_TransformSprite : public gxShader {
 public:
  static constexpr int kContextSize = 9;

  gxShader_TransformSprite();
  ~gxShader_TransformSprite() override;

  void LoadContext() override;

  // The 9-quadword sprite block (36 floats) from the sprite sources and the camera-to-device scales.
  static void WriteSpriteBlock(float* block);
};
