/*
 * Builds a surface whose GS pages serve both as drawing target and as texture, and keeps its
 * drawing environment matched to the depth buffer in use. Changing the depth source recomputes the
 * surface info and then the environment made from it. BeginFrame patches only the depth settings
 * before sending the environment to the hardware.
 */
#include "graphics/device/GX_TextureRenderSurfacePS2.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderSurfacePS2.h"
#include "graphics/device/GX_TexturePS2.h"

namespace {

constexpr int kSurfacePageBytes = 8192;
constexpr unsigned int kTextureSurfaceFlags = 1 | 4;
constexpr unsigned int kTextureViewportColour = 0xFF0000FF;
// The ZBUF fields rewritten each frame: base page in bits 0-8 and format in bits 24-27. The depth
// write mask at bit 32 is left alone.
constexpr std::uint64_t kZbufBaseAndPSM = 0x1FFull | 0xFull << 24;

}  // namespace

gxTextureRenderSurfacePS2::gxTextureRenderSurfacePS2(int width, int height, int depth)
    : gxTextureRenderSurface(width, height, depth), m_renderEnvironment{}, m_surfaceInfo{} {
  m_texture = gxRenderSurfacePS2_MakeTextureView(width, height, depth);
  gxRenderSurfacePS2_FillViewport(this, kTextureViewportColour, false);
  UpdateSurfaceInfo(&m_surfaceInfo, this, GetDepthBuffer());
  // The order matters: the surface info supplies the page count to allocate, the allocation
  // supplies the frame base, and the environment needs both. Ten pages ask for 81920 bytes, and a
  // range starting at byte 81920 gives frame base 10.
  gxRenderSurfacePS2_Allocate(this, m_surfaceInfo.framePages * kSurfacePageBytes, kTextureSurfaceFlags);
  m_surfaceInfo.frameBase = GetMemoryRange().start / kSurfacePageBytes;
  m_slot = gxRenderSurfacePS2_MakeSlot(m_texture, this, 0);
  SetupRenderEnvironment(&m_renderEnvironment, &m_surfaceInfo);
}

gxTextureRenderSurfacePS2::~gxTextureRenderSurfacePS2() {
  delete m_texture;
  delete m_slot;
}

gxTexture* gxTextureRenderSurfacePS2::GetTexture() const {
  return m_texture;
}

void gxTextureRenderSurfacePS2::Rebuild() {
  UpdateSurfaceInfo(&m_surfaceInfo, this, GetDepthBuffer());
  SetupRenderEnvironment(&m_renderEnvironment, &m_surfaceInfo);
}

void gxTextureRenderSurfacePS2::SetDepthBuffer(gxDepthBuffer* depthBuffer) {
  gxTextureRenderSurface::SetDepthBuffer(depthBuffer);
  Rebuild();
}

void gxTextureRenderSurfacePS2::SetRenderScheme(gxRenderScheme* scheme) {
  gxTextureRenderSurface::SetRenderScheme(scheme);
  Rebuild();
}

void gxTextureRenderSurfacePS2::BeginFrame() {
  // Ends the outer target's frame before this surface's environment replaces it on the hardware.
  gxTextureRenderSurface::BeginFrame();
  // The scheme may alternate depth buffers between frames.
  if (GetRenderScheme()) UpdateSurfaceInfo(&m_surfaceInfo, this, GetDepthBuffer());
  const bool hasDepth = GetDepthBuffer() != nullptr;
  gxRenderSurfacePS2_PatchDepthTest(&m_renderEnvironment, hasDepth);
  std::uint64_t& zbuf = m_renderEnvironment.context[0][gxGSRenderEnvironment::kZbuf].value;
  // Cleared first because OR would mix frames: base 0x40 over an old 0x80 would give 0xC0. Without
  // a depth buffer both fields stay zero.
  zbuf &= ~kZbufBaseAndPSM;
  if (hasDepth) {
    // Only the low four format bits fit the field: base 0x8C with format 0x31 adds 0x0100008C.
    zbuf |= (static_cast<std::uint64_t>(m_surfaceInfo.depthBase) & 0x1FF) |
            (static_cast<std::uint64_t>(m_surfaceInfo.depthPSM) & 0xF) << 24;
  }
  SetHardwareRenderEnvironment(&m_renderEnvironment);
  if (const gxDepthBuffer* depth = GetDepthBuffer()) {
    gxPS2Internal_SetDepthBufferPrecision(depth->GetBitsPerPixel());
    gxPS2Internal_SetHardwareDepthMax(m_surfaceInfo.depthMax);
  }
}
