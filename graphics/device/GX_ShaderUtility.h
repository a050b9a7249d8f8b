// Small helpers of the shaders: GIF tags for VU1 output, the GS PRIM value of a primitive type, and the
// light direction in model space.
#pragma once
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdint>

class gxShaderUtility {
 public:
  // NLOOP 0, EOP, PRE with PRIM `prim`, PACKED or REGLIST, NREG and the register list.
  static void SetGifTag(std::uint64_t tag[2], int prim, int nreg, unsigned long regs, bool packed);
  // PRIM: the type's primitive (1 line, 2 line strip, 3 triangle, 4 strip, 6 fan, 8 sprite, else point) with
  // IIP, TME, ABE and FST as asked.
  static unsigned int GetPrimSetting(gxRenderPrimitiveType type, bool textured, bool alphaBlend, bool gouraud,
                                     bool uvCoordinates);
  // The light state's camera-space direction through the transposed model-to-camera rotation, normalised,
  // w = 0; one static vector (the argument is not used).
  static const mlVector4D& GetModelSpaceLightDirection(int light);
};
