/*
 * Sets up depth memory so that it can also be drawn into and sampled. The constructor works in a
 * strict order: the surface info gives the page count, the allocation gives the address, and only
 * then can the drawing environment be built. BeginFrame loads that environment after the base
 * class has opened the frame.
 */
#include "graphics/device/GX_DepthBufferPS2.h"

#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_GSSurfaceInfo.h"
#include "graphics/device/GX_RenderSurfacePS2.h"
#include "graphics/device/GX_TexturePS2.h"

namespace {

constexpr int kDepthViewSize = 1024;
constexpr int kDepthPageBytes = 8192;
constexpr unsigned int kDepthBufferFlag = 2;
constexpr unsigned int kDepthViewportColour = 0xFF000000;

}  // namespace

gxDepthBufferPS2::gxDepthBufferPS2(int width, int height, int depth)
    : gxDepthBuffer(width, height, depth), m_renderEnvironment{} {
  m_textureView = gxRenderSurfacePS2_MakeTextureView(kDepthViewSize, kDepthViewSize, depth);
  gxGSSurfaceInfo info{};
  UpdateSurfaceInfo(&info, nullptr, this);
  gxRenderSurfacePS2_Allocate(this, info.depthPages * kDepthPageBytes, kDepthBufferFlag);
  // The frame base counts 8192-byte pages: a range starting at byte 1146880 gives 140. It must be
  // set before SetupRenderEnvironment reads the info.
  info.frameBase = GetMemoryRange().start / kDepthPageBytes;
  m_slot = gxRenderSurfacePS2_MakeSlot(m_textureView, this, width);
  m_slot->format = static_cast<std::uint16_t>(info.framePSM);
  SetupRenderEnvironment(&m_renderEnvironment, &info);
  gxRenderSurfacePS2_FillViewport(this, kDepthViewportColour, true);
  // Scaled by the view's size, not the surface's: pixel 512 maps to 0.5 whatever the width.
  m_pixelTextureScale = mlVector2D(1.0f / kDepthViewSize, 1.0f / kDepthViewSize);
}

gxDepthBufferPS2::~gxDepthBufferPS2() {
  delete m_textureView;
  delete m_slot;
}

gxTexture* gxDepthBufferPS2::GetTexture() const {
  return m_textureView;
}

void gxDepthBufferPS2::BeginFrame() {
  gxDepthBuffer::BeginFrame();
  SetHardwareRenderEnvironment(&m_renderEnvironment);
}
