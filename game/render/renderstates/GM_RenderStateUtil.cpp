/*
 * Answers two lookups from fixed tables indexed by number: a render state's name, and a
 * pixel-blend mode's name and display-list category. Both check the range before indexing, so any
 * int may be passed; a bad state gives null and a bad mode a shared fallback entry.
 */
#include "game/render/renderstates/GM_RenderStateUtil.h"

namespace gmRenderStateUtilImpl {

// The position is the state number, so the order must not change: 16 gives "TextureStage" and 24
// gives "StateBlockMode".
const char* const s_renderStateNames[gmRenderStateUtil::kRenderStateCount] = {
    "ClipStatus",
    "CullMode",
    "FogColor",
    "VertexBlendMode",
    "TextureBlendMode",
    "TextureFlipMode",
    "TextureClampMode",
    "TextureFilterMode",
    "PixelBlendMode",
    "AtaientLight",
    "SpecularMode",
    "SpecularConstant",
    "PrimitiveStateBlock",
    "PrimitiveShaderBlock",
    "BackgroundColor",
    "FrameBufferWriteMask",
    "TextureStage",
    "PixelBlend_StraightAlphaMin",
    "PixelBlend_AddMin",
    "PixelBlend_MultiplyAlpha2XMin",
    "PixelBlend_AddSmoothAlpha2XMin",
    "PixelBlend_AlphaMultiplyDestinationMin",
    "PixelBlend_OtherMin",
    "DitherMatrixType",
    "StateBlockMode",
    "FrontBufferFormat",
    "BackBufferFormat",
    "DepthBufferFormat",
    "AntialiasSampleType",
    "AntialiasFilterType",
    "AntialiasJitterType",
};

// Indexed by blend mode. Mode 0 has category 0, mode 6 (alpha threshold) has 11, and the other
// modes have 21.
const gmPixelBlendProperties s_pixelBlendProperties[gmRenderStateUtil::kPixelBlendCount] = {
    {"Opaque", 0},
    {"AlphaPremultiplied", 21},
    {"Alpha", 21},
    {"Multiply", 21},
    {"Add", 21},
    {"AddSmooth", 21},
    {"AlphaThreshold", 11},
    {"Multiply2X", 21},
    {"MultiplyAlpha2X", 21},
    {"AddSmoothAlpha2X", 21},
    {"AddAlpha", 21},
    {"AlphaMultiplyDestination", 21},
    {"Subtract", 21},
    {"AlphaInverse", 21},
    {"SubtractAlpha", 21},
    {"DestinationAlpha", 21},
};

}  // namespace gmRenderStateUtilImpl

using namespace gmRenderStateUtilImpl;

const char* gmRenderStateUtil::GetRenderStateName(int state) {
  return state >= 0 && state < kRenderStateCount ? s_renderStateNames[state] : nullptr;
}

const gmPixelBlendProperties& gmGetPixelBlendProperties(int mode) {
  if (mode >= 0 && mode < gmRenderStateUtil::kPixelBlendCount) return s_pixelBlendProperties[mode];
  // Static so that the returned reference stays valid after the call.
  static const gmPixelBlendProperties fallback = {"", 11};
  return fallback;
}
