// A small scene of its own (camera, viewport, scene display) drawn apart from the views into a render surface
// of its own, made when first needed with the sub-scene's size, depth and type. Derived scenes fill the hooks
// around the draw. Setting the size, depth, type or allocation frees the surface, so the next update remakes it.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/scene/GX_Scene.h"

class gxCamera;
class gxRenderSurface;
class gxSceneDisplay;
class gxViewport;

class gmSubScene : public gxScene {
 public:
  gmSubScene();
  ~gmSubScene() override;

  // Null while the surface is disabled. Made on first call: both sizes unset, or a device that cannot give
  // the surface memory, is fatal.
  virtual gxRenderSurface* RenderSurface();
  virtual void PreUpdateRenderSurface() {}
  virtual void PreSceneDisplayRender() {}
  virtual void PreEndFrame() {}
  virtual void PostEndFrame() {}

  // Draws the scene display into the surface; with `preserveDeviceState` the device's viewport, camera values
  // and transforms are put back afterwards.
  void UpdateRenderSurface(bool preserveDeviceState);

  gxSceneDisplay* SceneDisplay() const { return m_sceneDisplay; }
  gxCamera* Camera() const { return m_camera; }
  gxViewport* Viewport() const { return m_viewport; }
  void SetBackgroundColor(const gxColor& colour);
  void SetAlphaChannelClear(bool clear) { m_alphaChannelClear = clear; }
  void SetRenderSurfaceType(gxRenderSurfaceType type);
  void SetAllocationContext(const gxVideoObjectAllocationContext& context);
  void SetRenderSurfaceBitDepth(int bits);
  void SetRenderSurfaceResolution(int width, int height);
  void SetSurfaceDisabled(bool disabled) { m_surfaceDisabled = disabled; }
  void SetDepthClearMode(int mode) { m_depthClearMode = mode; }
  void SetShareSchemeDepthBuffer(bool share) { m_shareSchemeDepthBuffer = share; }
  gxRenderSurfaceType GetRenderSurfaceType() const { return m_surfaceType; }
  bool GetAlphaChannelClear() const { return m_alphaChannelClear; }
  int GetDepthClearMode() const { return m_depthClearMode; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // The surface as it stands, without making one.
  gxRenderSurface* GetExistingRenderSurface() const { return m_renderSurface; }

 protected:
  void DeleteRenderSurface();

  gxSceneDisplay* m_sceneDisplay;
  gxCamera* m_camera;
  gxViewport* m_viewport;
  gxRenderSurface* m_renderSurface = nullptr;
  bool m_surfaceDisabled = false;
  int m_depthClearMode = 2;
  bool m_shareSchemeDepthBuffer = false;
  gxRenderSurfaceType m_surfaceType = gxRenderSurfaceType_Texture;
  gxColor m_backgroundColour;
  bool m_alphaChannelClear = false;
  int m_width = -1;
  int m_height = -1;
  int m_bitDepth = 32;
  gxVideoObjectAllocationContext m_allocationContext = {nullptr, 3, 4};
};
