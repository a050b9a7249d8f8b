#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"

std::uint32_t gmConvertSpriteColorToNative(std::uint32_t colour) {
  return colour;
}

gmPrimitiveDevicePS2_QuadStream::gmPrimitiveDevicePS2_QuadStream(
    const gmGenericInterfaceReduced_RenderStateBlock* block, bool)
    : m_renderer(block) {}

void gmPrimitiveDevicePS2_QuadStream::AddNativeColor(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2,
                                                     const UV uv[4], std::uint32_t nativeColour, std::uint32_t) {
  const mlVector3D p3 = p1 + p2 - p0;
  const gxPrimitiveVertex strip[4] = {
      {p0.x, p0.y, p0.z, nativeColour, uv[0].u, uv[0].v},
      {p1.x, p1.y, p1.z, nativeColour, uv[1].u, uv[1].v},
      {p2.x, p2.y, p2.z, nativeColour, uv[2].u, uv[2].v},
      {p3.x, p3.y, p3.z, nativeColour, uv[3].u, uv[3].v},
  };
  m_renderer(gxRenderPrimitiveType_TriangleStrip, strip, 4);
}
