// A stream of textured quads drawn with one reduced render-state block: each quad is given by three corners
// (the fourth completes the parallelogram) and the texture coordinates of its four corners, drawn as one
// triangle strip. The stream is open for the object's life.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/GM_PrimitiveRenderer.h"

#include <cstdint>

class gmGenericInterfaceReduced_RenderStateBlock;

// A packed 0xAARRGGBB colour in the order the device's vertices take.
std::uint32_t gmConvertSpriteColorToNative(std::uint32_t colour);

class gmPrimitiveDevicePS2_QuadStream {
 public:
  struct UV {
    float u;
    float v;
  };

  gmPrimitiveDevicePS2_QuadStream(const gmGenericInterfaceReduced_RenderStateBlock* block, bool);

  // Corners p0 (uv[0]), p1 (uv[1]), p2 (uv[2]) and p1 + p2 - p0 (uv[3]), all in the native colour.
  void AddNativeColor(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const UV uv[4],
                      std::uint32_t nativeColour, std::uint32_t colour);

 private:
  gmPrimitiveRenderer m_renderer;
};
