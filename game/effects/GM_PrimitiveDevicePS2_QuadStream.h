// A stream of textured quads drawn with one reduced render-state block: each quad is given by three corners
// (the fourth completes the parallelogram) and the texture coordinates of its four corners, one strip of four
// vertices apiece, written straight into the render device's primitive batcher as one strip set. The batcher
// carries every vertex colour with its full alpha byte whatever vertex-colour width the device's other draws
// use, so a quad's alpha blends in steps of one, not on or off. The set is open for the object's life and
// drawn when it closes; a device without a batcher draws nothing.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmGenericInterfaceReduced_RenderStateBlock;
class gxRenderDevicePrimitive;

// A packed 0xAARRGGBB colour in the form the device's batcher takes (it halves the channels itself).
std::uint32_t gmConvertSpriteColorToNative(std::uint32_t colour);

class gmPrimitiveDevicePS2_QuadStream {
 public:
  struct UV {
    float u;
    float v;
  };

  // Saves the device's state-block mode (turning it off when on), applies `block` when given and opens the
  // batcher's strip set.
  gmPrimitiveDevicePS2_QuadStream(const gmGenericInterfaceReduced_RenderStateBlock* block, bool);
  // Closes the set, which draws it, and puts the state-block mode back.
  ~gmPrimitiveDevicePS2_QuadStream();
  gmPrimitiveDevicePS2_QuadStream(const gmPrimitiveDevicePS2_QuadStream&) = delete;
  gmPrimitiveDevicePS2_QuadStream& operator=(const gmPrimitiveDevicePS2_QuadStream&) = delete;

  // Corners p0 (uv[0]), p1 (uv[1]), p2 (uv[2]) and p1 + p2 - p0 (uv[3]), all in the native colour.
  void AddNativeColor(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const UV uv[4],
                      std::uint32_t nativeColour, std::uint32_t colour);

  static bool IsOpen() { return s_nestingCheck; }

 private:
  gxRenderDevicePrimitive* m_batcher = nullptr;
  int m_savedStateBlockMode = 0;
  static bool s_nestingCheck;
};
