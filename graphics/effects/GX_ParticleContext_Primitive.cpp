/*
 * Turns a stage's primitive type and switches into a GIF tag, and reads the two screen scales that
 * sprite and quad stages multiply their sizes by. Derived constructors call Setup, which leaves
 * the tag and both counts in the base members for the getters and the uploads.
 */
#include "graphics/effects/GX_ParticleContext_Primitive.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_ShaderUtility.h"

namespace {

// GIF registers: ST, RGBAQ, XYZ2 for textured primitives; RGBAQ, XYZ2 for untextured lines.
constexpr unsigned long kTexturedRegs = 0x412;
constexpr unsigned long kUntexturedRegs = 0x41;

}  // namespace

float gxxGetScreenScaleX() {
  return g_ps2ProjectionMatrices.camera1ViewToScreen.row0.x;
}

float gxxGetScreenScaleY() {
  return g_ps2ProjectionMatrices.camera1ViewToScreen.row1.y;
}

void gxxParticleContext_Primitive::SetGifTag(int, int prim, int nreg, unsigned long regs, bool packed) {
  gxShaderUtility::SetGifTag(m_gifTag, prim, nreg, regs, packed);
}

void gxxParticleContext_Primitive::Setup(int primitiveType, bool textured, bool blended, bool gouraud,
                                         int outputQuadwords, int vertices) {
  const unsigned int prim = gxShaderUtility::GetPrimSetting(static_cast<gxRenderPrimitiveType>(primitiveType), textured,
                                                            blended, gouraud, false);
  // Descriptors are read from the lowest nibble up, so 0x412 means ST (2), RGBAQ (1), XYZ2 (4).
  // The register count must match the number of nibbles: three textured, two untextured.
  SetGifTag(0, static_cast<int>(prim), textured ? 3 : 2, textured ? kTexturedRegs : kUntexturedRegs, true);
  m_outputQuadwords = outputQuadwords;
  m_vertices = vertices;
}
