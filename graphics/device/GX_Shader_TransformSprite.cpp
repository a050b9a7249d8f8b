/*
 * Builds the sprite block from the sprite radius, the corner offsets and the camera-to-device
 * scales, in one of two layouts: four quad corners or two opposite sprite corners. LoadContext
 * reserves the packet in the shader's slot and WriteSpriteBlock fills it. The inputs are read
 * through the context sources, except the radius limit and the size correction, which are plain
 * globals.
 */
#include "graphics/device/GX_Shader_TransformSprite.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <algorithm>

namespace ctx = platform::vu::context;

float g_spriteRadiusMax = 128.0f;
float g_spriteSizeCorrection = 0.15625f;
// A square of the radius around the vertex until the game gives other offsets.
gxSpriteContext g_spriteContext = {1.0f, {0.0f, 0.0f, 0.0f}};
gxDualSpriteContext g_dualSpriteContext = {{mlVector4D(-1.0f, -1.0f, 0.0f, 0.0f), mlVector4D(1.0f, -1.0f, 0.0f, 0.0f),
                                            mlVector4D(-1.0f, 1.0f, 0.0f, 0.0f), mlVector4D(1.0f, 1.0f, 0.0f, 0.0f)},
                                           {mlVector4D(-1.0f, -1.0f, 0.0f, 0.0f), mlVector4D(1.0f, 1.0f, 0.0f, 0.0f)},
                                           false};
gxShaderContextSource<gxSpriteContext> g_spriteShaderSource(&g_spriteContext);
gxShaderContextSource<gxDualSpriteContext> g_dualSpriteShaderSource(&g_dualSpriteContext);

gxShader_TransformSprite::gxShader_TransformSprite() {
  SetName("TransformSprite");
  SetContextSize(kContextSize);
  AddContextSource(&g_spriteShaderSource);
  AddContextSource(&g_dualSpriteShaderSource);
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
}

gxShader_TransformSprite::~gxShader_TransformSprite() = default;

void gxShader_TransformSprite::LoadContext() {
  WriteSpriteBlock(static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot())));
}

void gxShader_TransformSprite::WriteSpriteBlock(float* block) {
  const gxSpriteContext& sprite = *g_spriteShaderSource.GetData();
  const gxDualSpriteContext& dual = *g_dualSpriteShaderSource.GetData();
  const mlMatrix4x4& device = *g_transformStateSource_cameraToDevice.GetData();
  const float m00 = device.row0.x;
  const float m11 = device.row1.y;
  const float r = sprite.radius;
  // The writes below set only some of the floats and the quad layout returns early, so this fill
  // is what gives the remaining floats a defined value.
  std::fill(block, block + ctx::kSpriteBlockQuadwords * 4, 0.0f);
  block[ctx::kSpriteRadiusMaxX] = g_spriteRadiusMax;
  // The Y limit follows the ratio of the two device scales, with the sign turned: a limit of 128
  // with m00 = 2 and m11 = -3 gives 192. A zero m00 gives 0 instead of a division by zero.
  block[ctx::kSpriteRadiusMaxY] = m00 != 0.0f ? -g_spriteRadiusMax * m11 / m00 : 0.0f;
  block[6] = 1.0f;
  block[16] = block[17] = block[18] = 1.0f;
  if (dual.drawQuads) {
    // Quad corners are scaled without the device scales: radius 1 turns the corner (-1, 1, 0) into
    // (-0.15625, 0.15625, 0).
    const float k = r * g_spriteSizeCorrection;
    block[8] = block[10] = block[13] = block[14] = 1.0f;
    for (int corner = 0; corner < 4; ++corner) {
      const mlVector4D& c = dual.quadCorners[corner];
      float* out = block + 4 * (ctx::kSpriteCorners + static_cast<unsigned>(corner));
      out[0] = k * c.x;
      out[1] = k * c.y;
      out[2] = k * c.z;
    }
    return;
  }
  // Sprite corners take the device scales here: m00 = 2 with radius 1 gives kx = 0.3125. Only x
  // and y are scaled; z is copied as it is.
  const float kx = g_spriteSizeCorrection * m00 * r;
  const float ky = -g_spriteSizeCorrection * m11 * r;
  block[ctx::kSpriteScaleX] = kx;
  block[ctx::kSpriteScaleY] = ky;
  const mlVector4D& c0 = dual.spriteCorners[0];
  const mlVector4D& c1 = dual.spriteCorners[1];
  block[20] = kx * c0.x;
  block[21] = ky * c0.y;
  block[22] = c0.z;
  block[32] = kx * c1.x;
  block[33] = ky * c1.y;
  block[34] = c1.z;
}
