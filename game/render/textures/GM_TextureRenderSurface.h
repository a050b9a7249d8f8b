// A named render-to-texture surface whose texture is found in the texture archive by its name in capitals
// (the front end's "ScreenTexture1" is drawn into and then drawn with by its screen effects).
#pragma once
#include <string>

class gxRenderSurface;
class gxTexture;
class gxTextureRenderSurface;
struct gxVideoObjectAllocationContext;

class gmTextureRenderSurface {
 public:
  // A square surface of `size` pixels at `bitDepth` from the device; without one the object has no texture.
  gmTextureRenderSurface(const std::string& name, int size, int bitDepth, gxVideoObjectAllocationContext* context);
  // The texture leaves the archive and the surfaces go back to the device.
  virtual ~gmTextureRenderSurface();
  gmTextureRenderSurface(const gmTextureRenderSurface&) = delete;
  gmTextureRenderSurface& operator=(const gmTextureRenderSurface&) = delete;

  // The shared target's texture while one is used, else the own surface's (null without one).
  gxTexture* GetTexture() const;
  void SetOwnSurface();
  gxTextureRenderSurface* GetOwnSurface() const { return m_ownSurface; }

 private:
  bool m_useSharedTarget = false;
  gxTextureRenderSurface* m_sharedTarget = nullptr;
  void* m_sharedTargetData = nullptr;
  gxTextureRenderSurface* m_ownSurface = nullptr;
  gxRenderSurface* m_secondSurface = nullptr;
};
