// A rectangle of GS memory the device can draw into, show or read as a texture: frame buffers, depth buffers
// and texture render surfaces derive from it. It owns a video-memory range, a viewport and its size, and
// says how its pixels map to the screen and to its texture view.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_VideoMemoryObject.h"

#include <memory>
#include <string>

class gxDepthBuffer;
class gxTexture;

class gxRenderSurface : public gxVideoMemoryObject {
 public:
  // In the device's current video partition.
  gxRenderSurface(int width, int height, int depth);
  ~gxRenderSurface() override;

  // The video object's line, then size and depth.
  void Trace() override;
  virtual gxTexture* GetTexture() const = 0;
  virtual gxDepthBuffer* GetDepthBuffer() const { return nullptr; }
  virtual gxDeviceViewport GetDeviceViewport() const { return *m_viewport; }
  virtual gxDeviceRect GetDeviceRect() const { return m_deviceRect; }
  // Rendering on and the device's screen-space transform at this surface's pixel scale.
  virtual void BeginFrame();
  virtual void EndFrame();
  virtual void SaveToFile(const std::string&) {}

  bool IsRendering() const { return m_rendering; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // Bits per pixel: 16, 24 or 32.
  int GetBitsPerPixel() const { return m_bitsPerPixel; }
  gxRenderSurfaceType GetSurfaceType() const { return m_surfaceType; }
  void SetDeviceViewport(const gxDeviceViewport& viewport) { *m_viewport = viewport; }
  const mlVector2D& GetPixelScale() const { return m_pixelScale; }
  void SetPixelScale(const mlVector2D& scale) { m_pixelScale = scale; }
  const mlVector2D& GetPixelTextureScale() const { return m_pixelTextureScale; }
  void SetPixelTextureScale(const mlVector2D& scale) { m_pixelTextureScale = scale; }

  // The allocation context surfaces are placed with while the device makes them (null: after the last).
  static void SetAllocationContext(const gxVideoObjectAllocationContext* context) { s_allocationContext = context; }
  static gxVideoObjectAllocationContext GetAllocationContext();

 protected:
  // The device's screen-space transform at the pixel scale, then this surface as the render target.
  void BeginFrameAsTarget();
  void EndFrameAsTarget();

  std::unique_ptr<gxDeviceViewport> m_viewport;
  int m_width;
  int m_height;
  int m_bitsPerPixel;
  mlVector2D m_pixelScale;
  mlVector2D m_pixelTextureScale;
  gxDeviceRect m_deviceRect;
  gxRenderSurfaceType m_surfaceType;
  bool m_rendering;

 private:
  static const gxVideoObjectAllocationContext* s_allocationContext;
};
