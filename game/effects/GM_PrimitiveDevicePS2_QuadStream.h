// A stream of textured quads drawn with one reduced render-state block: each quad is given by three corners
// (the fourth completes the parallelogram) and the texture coordinates of its four corners, one strip of four
// vertices apiece, written straight into the render device's primitive batcher as one strip set. The set is
// open for the object's life and drawn when it closes; a device without a batcher draws nothing. One stream
// at a time: opening a second while one is open is fatal. A block that asks for bilinear filtering has its
// texture read bilinear at any distance, minified included, while the stream is open.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmGenericInterfaceReduced_RenderStateBlock;
class gxMicrocodePrimitive;
class gxRenderDevicePrimitive;

// A packed 0xAARRGGBB colour in the batcher's native vertex colour: each channel halved, alpha on top, then
// blue, green and red (0xFFFFFFFF is 0x7F7F7F7F).
std::uint32_t gmConvertSpriteColorToNative(std::uint32_t colour);

class gmPrimitiveDevicePS2_QuadStream {
 public:
  struct UV {
    float u;
    float v;
  };
  // The whole texture: (0, 0), (1, 0), (0, 1), (1, 1).
  static const UV s_defaultUVArray[4];

  // Saves the device's state-block mode (turning it off when on), applies `block` when given and opens the
  // batcher's strip set. The device transforms are left as they are.
  gmPrimitiveDevicePS2_QuadStream(const gmGenericInterfaceReduced_RenderStateBlock* block, bool keepTransforms);
  // Closes the set, which draws it, and puts the state-block mode back.
  virtual ~gmPrimitiveDevicePS2_QuadStream();
  gmPrimitiveDevicePS2_QuadStream(const gmPrimitiveDevicePS2_QuadStream&) = delete;
  gmPrimitiveDevicePS2_QuadStream& operator=(const gmPrimitiveDevicePS2_QuadStream&) = delete;

  // Corners p0 (uv[0]), p1 (uv[1]), p2 (uv[2]) and p1 + p2 - p0 (uv[3]). The device's own batcher takes
  // `nativeColour` as it stands, straight into its buffers; any other batcher is given the packed `colour`.
  void AddNativeColor(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const UV uv[4],
                      std::uint32_t nativeColour, std::uint32_t colour);

  static bool IsOpen() { return s_nestingCheck; }

 private:
  gxRenderDevicePrimitive* m_batcher = nullptr;
  // The batcher when it is the device's own, whose buffers the stream writes.
  gxMicrocodePrimitive* m_microcode = nullptr;
  int m_savedStateBlockMode = 0;
  // TEX1 of the first drawing context as the block left it, and as the stream set it for minified reads
  // (equal when the stream changed nothing).
  std::uint64_t m_savedTex1 = 0;
  std::uint64_t m_streamTex1 = 0;
  static bool s_nestingCheck;
};
