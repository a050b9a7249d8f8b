/*
 * Ties a colour surface in GS memory to the state needed to draw into it and to show it. The
 * surface info is derived first, the render and display environments are built from it, and both
 * are rebuilt when the depth buffer changes. At the start of a frame the render environment goes
 * to the hardware, while the display environment is refreshed in memory.
 */
#include "graphics/device/GX_FrameBufferPS2.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderSurfacePS2.h"
#include "graphics/device/GX_TexturePS2.h"

namespace {

constexpr int kViewSize = 1024;
constexpr int kPageBytes = 8192;
constexpr unsigned int kColourBufferFlag = 1;
constexpr unsigned int kFrameViewportColour = 0xFF000000;

}  // namespace

gxFrameBufferPS2::gxFrameBufferPS2(int width, int height, int depth)
    : gxFrameBuffer(width, height, depth), m_displayEnvironment{}, m_renderEnvironment{}, m_surfaceInfo{} {
  m_textureView = gxRenderSurfacePS2_MakeTextureView(kViewSize, kViewSize, depth);
  UpdateSurfaceInfo(&m_surfaceInfo, this, GetDepthBuffer());
  // The page count has to be known before allocating, and the base page exists only afterwards.
  // Both environments read the base from the info, so they must follow. A 640 × 448 buffer of 32
  // bits takes 10 * 14 = 140 pages.
  gxRenderSurfacePS2_Allocate(this, m_surfaceInfo.framePages * kPageBytes, kColourBufferFlag);
  m_surfaceInfo.frameBase = GetMemoryRange().start / kPageBytes;
  m_slot = gxRenderSurfacePS2_MakeSlot(m_textureView, this, width);
  SetupRenderEnvironment(&m_renderEnvironment, &m_surfaceInfo);
  SetupDisplayEnvironment(this, &m_displayEnvironment, &m_surfaceInfo);
  gxRenderSurfacePS2_FillViewport(this, kFrameViewportColour, true);
  m_pixelTextureScale = mlVector2D(1.0f / kViewSize, 1.0f / kViewSize);
}

gxFrameBufferPS2::~gxFrameBufferPS2() {
  // The view and the slot are owned here; the depth buffer is not deleted.
  delete m_textureView;
  delete m_slot;
}

gxTexture* gxFrameBufferPS2::GetTexture() const {
  return m_textureView;
}

void gxFrameBufferPS2::BeginFrame() {
  gxFrameBuffer::BeginFrame();
  gxRenderSurfacePS2_PatchDepthTest(&m_renderEnvironment, GetDepthBuffer() != nullptr);
  SetHardwareRenderEnvironment(&m_renderEnvironment);
  // The projection maps onto the range this depth buffer holds: a 16-bit one would clamp a 24-bit range.
  if (const gxDepthBuffer* depth = GetDepthBuffer()) {
    gxPS2Internal_SetDepthBufferPrecision(depth->GetBitsPerPixel());
    gxPS2Internal_SetHardwareDepthMax(m_surfaceInfo.depthMax);
  }
  // The display setters only store their values, so a new scale, offset or window takes effect
  // through this rebuild.
  SetupDisplayEnvironment(this, &m_displayEnvironment, &m_surfaceInfo);
}

void gxFrameBufferPS2::SetDepthBuffer(gxDepthBuffer* depthBuffer) {
  gxFrameBuffer::SetDepthBuffer(depthBuffer);
  UpdateSurfaceInfo(&m_surfaceInfo, this, GetDepthBuffer());
  SetupRenderEnvironment(&m_renderEnvironment, &m_surfaceInfo);
  SetupDisplayEnvironment(this, &m_displayEnvironment, &m_surfaceInfo);
}
