#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/GM_PrimitiveRenderer.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

#include <bit>

namespace {
constexpr const char* kCaller = "gmPrimitiveDevicePS2_QuadStream";
// TEX1 of the first drawing context, which the block's texture stage draws with: MMAG (bit 5) and MMIN
// (bits 6-8). The device's bilinear state is MMAG LINEAR with MMIN NEAREST_MIPMAP_NEAREST, and the GS takes
// the level of detail from Q alone, so a quad a few units off reads its texture "minified", texel by texel.
// MMIN LINEAR_MIPMAP_NEAREST reads the same level, bilinear (a texture without mip levels stays at level 0).
constexpr unsigned long kTex1 = 0x14;
constexpr std::uint64_t kTex1MagLinear = 1ull << 5;
constexpr std::uint64_t kTex1MinMask = 7ull << 6;
constexpr std::uint64_t kTex1MinLinearMipNearest = 4ull << 6;
}  // namespace

bool gmPrimitiveDevicePS2_QuadStream::s_nestingCheck = false;

const gmPrimitiveDevicePS2_QuadStream::UV gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray[4] = {
    {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

std::uint32_t gmConvertSpriteColorToNative(std::uint32_t colour) {
  const std::uint32_t h = colour >> 1;
  return (h & 0x7F007F00u) | ((h >> 16) & 0x7Fu) | ((h & 0x7Fu) << 16);
}

gmPrimitiveDevicePS2_QuadStream::gmPrimitiveDevicePS2_QuadStream(
    const gmGenericInterfaceReduced_RenderStateBlock* block, bool) {
  if (s_nestingCheck) {
    // Both would write into the one strip set of the batcher.
    qorPlatformOutputDebugString("gmPrimitiveDevicePS2_QuadStream: a second quad stream opened inside another\n");
    qorFatalErrorMinimal();
  }
  s_nestingCheck = true;
  m_savedStateBlockMode = gmPrimitiveRenderer::BeginReducedState(kCaller, block);
  m_savedTex1 = m_streamTex1 = g_ps2GSRegisterArray[kTex1];
  if (block != nullptr && block->GetFilterMode() != 0 && (m_savedTex1 & kTex1MagLinear)) {
    m_streamTex1 = (m_savedTex1 & ~kTex1MinMask) | kTex1MinLinearMipNearest;
    if (m_streamTex1 != m_savedTex1) SetGSRegister(kTex1, m_streamTex1);
  }
  m_batcher = gxInternal_GetRenderDevice(kCaller).GetPrimitiveRenderer();
  m_microcode = dynamic_cast<gxMicrocodePrimitive*>(m_batcher);
  if (m_batcher != nullptr) m_batcher->PrimitiveStartTriStripSet();
}

gmPrimitiveDevicePS2_QuadStream::~gmPrimitiveDevicePS2_QuadStream() {
  if (m_batcher != nullptr) m_batcher->PrimitiveEndTriStripSet();
  // The set is sent: later draws get the device's own filter back.
  if (m_streamTex1 != m_savedTex1 && g_ps2GSRegisterArray[kTex1] == m_streamTex1) SetGSRegister(kTex1, m_savedTex1);
  gmPrimitiveRenderer::EndReducedState(kCaller, m_savedStateBlockMode);
  s_nestingCheck = false;
}

void gmPrimitiveDevicePS2_QuadStream::AddNativeColor(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2,
                                                     const UV uv[4], std::uint32_t nativeColour, std::uint32_t colour) {
  if (m_batcher == nullptr) return;
  const mlVector3D p3 = p1 + p2 - p0;
  const mlVector3D* corners[4] = {&p0, &p1, &p2, &p3};
  m_batcher->PrimitiveStartTriStrip();
  if (m_microcode == nullptr) {
    for (int i = 0; i < 4; ++i)
      m_batcher->PrimitiveAddTriStripVertex(corners[i]->x, corners[i]->y, corners[i]->z, colour, uv[i].u, uv[i].v);
    return;
  }
  const gxMicrocodePrimitive::TriStripGroup group = m_microcode->StartTriStripUnpack();
  for (int i = 0; i < 4; ++i) {
    group.positions[3 * i] = std::bit_cast<std::uint32_t>(corners[i]->x);
    group.positions[3 * i + 1] = std::bit_cast<std::uint32_t>(corners[i]->y);
    group.positions[3 * i + 2] = std::bit_cast<std::uint32_t>(corners[i]->z);
    group.colours[i] = nativeColour;
    group.uvs[2 * i] = std::bit_cast<std::uint32_t>(gxMicrocodePrimitive::StoredTexCoord(uv[i].u));
    group.uvs[2 * i + 1] = std::bit_cast<std::uint32_t>(gxMicrocodePrimitive::StoredTexCoord(uv[i].v));
  }
  m_microcode->AdvanceTriStripVertices(4);
}
