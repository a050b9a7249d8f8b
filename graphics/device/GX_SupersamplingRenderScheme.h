// The supersampling render scheme: frames are drawn into a back buffer larger than the display (or, in dual
// field mode, both fields into its two halves), then filtered down into one of two front buffers, with motion
// blur between front buffers and the light-shaft effect on the result. Depth buffers and the blur buffers
// share memory with buffers that are never needed at the same time.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_RenderScheme.h"

class gxTextureRenderSurface;

// Published for dual-field scene rendering (the field offset, switch and vertical factor are the dual
// transform's).
extern float g_gxBetwixtSupersamplingFactorX;
extern int g_gxBetwixtFieldHeight;
extern float g_gxSupersamplingRenderScheme_fieldOffset1;
extern float g_gxSupersamplingRenderScheme_fieldOffset2;
extern float g_gxHack_motionBlurMinimumForTearStrategy;
// Replaces the device's motion-blur weight when above 0 (cut-scene effects set it).
extern float g_gxMotionBlurDebugWeight;
extern bool g_enableDualFieldDownsample;
extern bool g_dualFieldBlurEven;
extern int g_downsampleDither1;
extern int g_downsampleDither2;
// The light-shaft effect's two 128 x 128 buffers; null while no supersampling scheme exists.
extern gxTextureRenderSurface* g_blurBuffer1;
extern gxTextureRenderSurface* g_blurBuffer2;

class gxSupersamplingRenderScheme : public gxRenderScheme {
 public:
  enum SupersamplingMode : int {
    SupersamplingMode_Plain = 0,
    SupersamplingMode_DualField = 1,
  };

  gxSupersamplingRenderScheme(int width, int height, int backDepth, int frontDepth, int depthDepth, float scaleX,
                              float scaleY);
  ~gxSupersamplingRenderScheme() override;

  void BeginFrame() override;
  void EndFrame() override;
  // Front: this arrangement's front buffer; back: the high-resolution back buffer.
  gxFrameBuffer* GetFrameBuffer(gxFrameBufferStatus status) const override;
  gxDepthBuffer* GetDepthBuffer() const override;
  // The back buffer filtered into the front buffer (once a frame; a call before EndFrame makes it skip its
  // own), then the light shaft when switched on.
  void DownsampleToFrontBuffer() override;

  void SetSupersamplingMode(SupersamplingMode mode) { m_mode = mode; }
  SupersamplingMode GetSupersamplingMode() const { return m_mode; }
  int GetCurrentBufferArrangementIndex() const { return m_arrangement; }
  int GetBufferArrangementCount() const { return 2; }
  gxFrameBuffer* GetFrameBufferForArrangement(gxFrameBufferStatus status, int index) const;
  gxDepthBuffer* GetDepthBufferForArrangement(int index) const;
  bool IsDownsampled() const { return m_downsampled; }
  const mlVector2D& GetScale() const { return m_scale; }

 private:
  // Mode 1: the field in the top half of the back buffer fills the even lines of the front buffer, the field
  // in the bottom half the odd lines.
  void DownsampleDualFieldToFrontBuffer();

  gxFrameBuffer* m_hiResBackBuffer;
  gxFrameBuffer* m_frontBuffer0;
  gxFrameBuffer* m_frontBuffer1;
  gxDepthBuffer* m_hiResDepthBuffer0;
  gxDepthBuffer* m_hiResDepthBuffer1;
  int m_arrangement;
  bool m_downsampled;
  mlVector2D m_scale;
  mlVector2D m_requestedScale;
  gxDeviceRect m_fieldRectTop;
  gxDeviceRect m_fieldRect0;
  gxDeviceRect m_fieldRect1;
  gxDeviceRect m_frontRect0;
  gxDeviceRect m_frontRect1;
  SupersamplingMode m_mode;
  int m_width;
  int m_height;
  int m_hiWidth;
  int m_hiHeight;
};
