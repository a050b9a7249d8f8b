/*
 * Packs GIF tag and PRIM bit fields, and turns the camera-space light direction into model space
 * for lighting done on untransformed normals.
 */
#include "graphics/device/GX_ShaderUtility.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"

void gxShaderUtility::SetGifTag(std::uint64_t tag[2], int prim, int nreg, unsigned long regs, bool packed) {
  constexpr std::uint64_t kEop = 1ull << 15;
  constexpr std::uint64_t kPre = 1ull << 46;
  constexpr std::uint64_t kFlgReglist = 1ull;
  // PRE makes the GS take PRIM from bits 47 to 57 of the tag. NREG keeps four bits, so 16
  // registers are stored as 0, which the GIF reads as 16.
  tag[0] = kEop | kPre | ((static_cast<std::uint64_t>(prim) & 0x7FF) << 47) | ((packed ? 0 : kFlgReglist) << 58) |
           ((static_cast<std::uint64_t>(nreg) & 0xF) << 60);
  tag[1] = regs;
}

unsigned int gxShaderUtility::GetPrimSetting(gxRenderPrimitiveType type, bool textured, bool alphaBlend, bool gouraud,
                                             bool uvCoordinates) {
  unsigned int prim = 0;
  switch (static_cast<int>(type)) {
    case 1:
      prim = 1;
      break;
    case 2:
      prim = 2;
      break;
    case 3:
      prim = 3;
      break;
    case 4:
      prim = 4;
      break;
    case 6:
      prim = 5;
      break;
    case 8:
      prim = 6;
      break;
    default:
      prim = 0;
      break;
  }
  // A textured, gouraud triangle strip gives 4 | 0x8 | 0x10 = 0x1C.
  if (gouraud) prim |= 0x8;
  if (textured) prim |= 0x10;
  if (alphaBlend) prim |= 0x40;
  if (uvCoordinates) prim |= 0x100;
  return prim;
}

const mlVector4D& gxShaderUtility::GetModelSpaceLightDirection(int) {
  // Each call overwrites this vector, so a caller that keeps the result across calls must copy it.
  static mlVector4D direction;
  const mlVector4D& d = g_lightState.cameraDirection;
  const mlMatrix4x4& m = g_modelToCamera;
  // Rows of the rotation map model axes to camera space; their transpose maps back.
  direction =
      mlVector4D(m.row0.x * d.x + m.row0.y * d.y + m.row0.z * d.z, m.row1.x * d.x + m.row1.y * d.y + m.row1.z * d.z,
                 m.row2.x * d.x + m.row2.y * d.y + m.row2.z * d.z, 0.0f);
  // Scale in the model-to-camera matrix would otherwise change the length of the direction.
  direction.NormaliseSafe();
  direction.w = 0.0f;
  return direction;
}
