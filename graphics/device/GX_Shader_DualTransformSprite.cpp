/*
 * Builds the context for drawing sprites in both fields: the second field's matrix, the two field
 * register blocks and the sprite block written by gxShader_TransformSprite. The static setters
 * edit shared sprite data that lives outside this class, so a change made here is seen by every
 * user of that data. LoadContext later gathers the current values into one packet.
 */
#include "graphics/device/GX_Shader_DualTransformSprite.h"

#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "graphics/device/GX_Shader_TransformSprite.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <cstring>

namespace ctx = platform::vu::context;

gxShader_DualTransformSprite::gxShader_DualTransformSprite() {
  SetName("DualTransformSprite");
  SetContextSize(kContextSize);
  AddContextSource(&g_spriteShaderSource);
  AddContextSource(&g_dualSpriteShaderSource);
  // These matrices are not read directly in LoadContext, but registering them ties the context to
  // camera changes as well as to sprite settings.
  AddContextSource(&g_transformStateSource_modelToCamera);
  AddContextSource(&g_transformStateSource_cameraToDevice);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
}

gxShader_DualTransformSprite::~gxShader_DualTransformSprite() = default;

void gxShader_DualTransformSprite::LoadContext() {
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  std::memcpy(context + 4 * ctx::kDualSpriteSecondFieldMatrix,
              g_transformStateSource_secondFieldModelToScreen.GetData(), sizeof(mlMatrix4x4));
  gxPS2Internal_WriteFieldRegisterBlocks(context, ctx::kDualSpriteFirstFieldBlock, ctx::kDualSpriteSecondFieldBlock,
                                         false);
  gxShader_TransformSprite::WriteSpriteBlock(context + 4 * ctx::kDualSpriteBlock);
}

void gxShader_DualTransformSprite::SetSpriteRadius(float radius) {
  g_spriteShaderSource.GetData()->radius = radius;
  g_spriteShaderSource.MarkChanged();
}

void gxShader_DualTransformSprite::SetSpriteRadiusMax(float radius) {
  // This is a plain global with no source of its own here, so the call by itself flags nothing for
  // reloading.
  g_spriteRadiusMax = radius;
}

void gxShader_DualTransformSprite::SetDrawQuads(bool drawQuads) {
  g_dualSpriteShaderSource.GetData()->drawQuads = drawQuads;
  g_dualSpriteShaderSource.MarkChanged();
}

void gxShader_DualTransformSprite::SetSpriteOffsets(const mlVector3D* offsets) {
  gxDualSpriteContext& dual = *g_dualSpriteShaderSource.GetData();
  // Corner 0 is mirrored through the origin: an offset of (-2, -3) is stored as (2, 3). The
  // offset's z is ignored.
  dual.spriteCorners[0].x = -offsets[0].x;
  dual.spriteCorners[0].y = -offsets[0].y;
  // Corner 1 is taken unnegated with its z, and the old w is passed back in because the assignment
  // replaces the whole vector.
  dual.spriteCorners[1] = mlVector4D(offsets[1].x, offsets[1].y, offsets[1].z, dual.spriteCorners[1].w);
  g_dualSpriteShaderSource.MarkChanged();
}

void gxShader_DualTransformSprite::SetQuadOffsets(const mlVector3D* offsets) {
  gxDualSpriteContext& dual = *g_dualSpriteShaderSource.GetData();
  for (int i = 0; i < 4; ++i) {
    // Only x, y and z come from the caller, who must supply four entries; each corner's w
    // survives.
    dual.quadCorners[i] = mlVector4D(offsets[i].x, offsets[i].y, offsets[i].z, dual.quadCorners[i].w);
  }
  g_dualSpriteShaderSource.MarkChanged();
}
