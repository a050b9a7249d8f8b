/*
 * Lets a texture surface draw inside another surface's frame. BeginFrame remembers and ends the
 * device's current target and EndFrame begins it again, so the calls must be paired. Depth comes
 * from the render scheme while one is set, otherwise from the surface's own pointer.
 */
#include "graphics/device/GX_TextureRenderSurface.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"

gxTextureRenderSurface::gxTextureRenderSurface(int width, int height, int depth)
    : gxRenderSurface(width, height, depth),
      m_depthBuffer(nullptr),
      m_previousRenderTarget(nullptr),
      m_renderScheme(nullptr) {
  m_surfaceType = gxRenderSurfaceType_Texture;
}

gxDepthBuffer* gxTextureRenderSurface::GetDepthBuffer() const {
  return m_renderScheme ? m_renderScheme->GetDepthBuffer() : m_depthBuffer;
}

void gxTextureRenderSurface::SetDepthBuffer(gxDepthBuffer* depthBuffer) {
  m_depthBuffer = depthBuffer;
  m_renderScheme = nullptr;
}

void gxTextureRenderSurface::SetRenderScheme(gxRenderScheme* scheme) {
  m_renderScheme = scheme;
  m_depthBuffer = nullptr;
}

void gxTextureRenderSurface::BeginFrame() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  m_previousRenderTarget = device ? device->GetRenderTarget() : nullptr;
  // The outer frame closes before this one opens. With no device or no current target, nothing is
  // closed and EndFrame resumes nothing.
  if (m_previousRenderTarget) m_previousRenderTarget->EndFrame();
  BeginFrameAsTarget();
}

void gxTextureRenderSurface::EndFrame() {
  EndFrameAsTarget();
  if (m_previousRenderTarget) m_previousRenderTarget->BeginFrame();
}
