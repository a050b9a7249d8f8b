#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"

#include "game/render/GM_PrimitiveRenderer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

namespace {
constexpr const char* kCaller = "gmPrimitiveDevicePS2_QuadStream";
}  // namespace

bool gmPrimitiveDevicePS2_QuadStream::s_nestingCheck = false;

std::uint32_t gmConvertSpriteColorToNative(std::uint32_t colour) {
  return colour;
}

gmPrimitiveDevicePS2_QuadStream::gmPrimitiveDevicePS2_QuadStream(
    const gmGenericInterfaceReduced_RenderStateBlock* block, bool) {
  s_nestingCheck = true;
  m_savedStateBlockMode = gmPrimitiveRenderer::BeginReducedState(kCaller, block);
  m_batcher = gxInternal_GetRenderDevice(kCaller).GetPrimitiveRenderer();
  if (m_batcher != nullptr) m_batcher->PrimitiveStartTriStripSet();
}

gmPrimitiveDevicePS2_QuadStream::~gmPrimitiveDevicePS2_QuadStream() {
  if (m_batcher != nullptr) m_batcher->PrimitiveEndTriStripSet();
  gmPrimitiveRenderer::EndReducedState(kCaller, m_savedStateBlockMode);
  s_nestingCheck = false;
}

void gmPrimitiveDevicePS2_QuadStream::AddNativeColor(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2,
                                                     const UV uv[4], std::uint32_t nativeColour, std::uint32_t) {
  if (m_batcher == nullptr) return;
  const mlVector3D p3 = p1 + p2 - p0;
  const mlVector3D* corners[4] = {&p0, &p1, &p2, &p3};
  m_batcher->PrimitiveStartTriStrip();
  for (int i = 0; i < 4; ++i)
    m_batcher->PrimitiveAddTriStripVertex(corners[i]->x, corners[i]->y, corners[i]->z, nativeColour, uv[i].u,
                                          uv[i].v);
}
