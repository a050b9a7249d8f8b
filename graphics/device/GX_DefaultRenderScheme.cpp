/*
 * Alternates drawing between two frame buffers, with m_current naming the one being drawn and
 * Other() deriving its partner. BeginFrame sends the buffer finished last to the display, switches
 * m_current and opens it; EndFrame closes the scene pass, reopens the same buffer without depth
 * for the full-screen effects, then hands it to the display. The calls must come in pairs, since
 * EndFrame closes the pass that BeginFrame opened and takes Other() to be the previous picture.
 */
#include "graphics/device/GX_DefaultRenderScheme.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"

namespace {

constexpr unsigned long kDefaultSchemeSCANMSK = 0x22;
constexpr std::uint64_t kScanOddLinesOnly = 2;
// A vertical convolution that replaces each line by the mean of its neighbours.
constexpr float kInterlaceKernel[3] = {0.5f, 0.0f, 0.5f};

gxRenderDeviceBase* SchemeDevice() {
  return gxRenderDeviceBase::GetInstance();
}

}  // namespace

float g_interlaceOffset = 0.25f;
bool g_enableScanMask = true;
float g_motionBlurWeightOffset = 0.0f;

gxDefaultRenderScheme::gxDefaultRenderScheme(int width, int height, int colourDepth, int depthDepth)
    : m_frameBuffer0(nullptr), m_frameBuffer1(nullptr), m_current(nullptr), m_depthBuffer(nullptr) {
  SetName("DefaultScheme");
  BeginSurfaces();
  m_frameBuffer0 =
      static_cast<gxFrameBuffer*>(CreateSurface(width, height, colourDepth, gxRenderSurfaceType_FrameBuffer));
  m_frameBuffer1 =
      static_cast<gxFrameBuffer*>(CreateSurface(width, height, colourDepth, gxRenderSurfaceType_FrameBuffer));
  if (m_frameBuffer0) m_frameBuffer0->SetName("FrameBuffer0");
  if (m_frameBuffer1) m_frameBuffer1->SetName("FrameBuffer1");
  if (depthDepth >= 1) {
    m_depthBuffer =
        static_cast<gxDepthBuffer*>(CreateSurface(width, height, depthDepth, gxRenderSurfaceType_DepthBuffer));
    // One depth buffer can serve both, because only m_current is drawn during a frame.
    if (m_frameBuffer0) m_frameBuffer0->SetDepthBuffer(m_depthBuffer);
    if (m_frameBuffer1) m_frameBuffer1->SetDepthBuffer(m_depthBuffer);
  }
  // The first BeginFrame switches before drawing, so the first picture goes into m_frameBuffer0.
  m_current = m_frameBuffer1;
  EndSurfaces();
}

gxDefaultRenderScheme::~gxDefaultRenderScheme() {
  DeleteSurface(m_depthBuffer);
  DeleteSurface(m_frameBuffer0);
  DeleteSurface(m_frameBuffer1);
}

gxFrameBuffer* gxDefaultRenderScheme::GetFrameBuffer(gxFrameBufferStatus status) const {
  switch (status) {
    case gxFrameBufferStatus_Back:
      return m_current;
    case gxFrameBufferStatus_Front:
      return Other();
    default:
      return nullptr;
  }
}

void gxDefaultRenderScheme::BeginFrame() {
  gxRenderScheme::BeginFrame();
  gxRenderDeviceBase* device = SchemeDevice();
  const int jitter = device->GetRenderState(gxRenderState_AntialiasJitterType);
  if (jitter != 0) {
    // Only frames of field type 1 are shifted. With the default 0.25, jitter type 1 gives (0.25,
    // 0.25) and any other nonzero type gives (0, 0.25); on other fields both offsets are 0.
    const float offsetY = GetDisplayFieldType() == 1 ? g_interlaceOffset : 0.0f;
    const float offsetX = jitter == 1 ? offsetY : 0.0f;
    device->SetRenderValue(gxRenderValue_ScreenSpaceOffsetX, offsetX);
    device->SetRenderValue(gxRenderValue_ScreenSpaceOffsetY, offsetY);
    device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, true);
  } else {
    device->SetRenderValue(gxRenderValue_ScreenSpaceOffsetX, 0.0f);
    device->SetRenderValue(gxRenderValue_ScreenSpaceOffsetY, 0.0f);
    device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, false);
  }
  // The buffer finished last frame is shown; the other is drawn.
  device->SetDisplayTarget(m_current);
  m_current = Other();
  m_current->BeginFrame();
}

void gxDefaultRenderScheme::EndFrame() {
  gxRenderDeviceBase* device = SchemeDevice();
  m_current->EndFrame();
  device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, false);
  // The depth buffer is detached between the two passes so that the effects pass opens without
  // one; it is attached again once that pass has ended.
  m_current->SetDepthBuffer(nullptr);
  m_current->BeginFrame();
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device->SetRenderState(gxRenderState_DitherMatrixType, 2);
  const float weight = device->GetRenderValue(gxRenderValue_MotionBlurWeight) + g_motionBlurWeightOffset;
  // The global offset can cancel the blur: a device weight of 0.25 with an offset of -0.5 gives
  // -0.25, and the blend is skipped.
  if (weight > 0.0f) {
    gxRenderSurfaceUtility::BlendSurfaceRect(Other(), m_current, Other()->GetDeviceRect(), m_current->GetDeviceRect(),
                                             gxPixelBlend_Alpha, weight);
  }
  const int jitter = device->GetRenderState(gxRenderState_AntialiasJitterType);
  // The filter runs on exactly the fields that BeginFrame left unshifted.
  if (jitter != 0 && g_enableScanMask && GetDisplayFieldType() != 1) {
    SetGSRegister(kDefaultSchemeSCANMSK, kScanOddLinesOnly);
    gxRenderSurfaceUtility::ConvolveSurface(m_current, m_current, 1, 3, kInterlaceKernel, m_current->GetDeviceRect());
    // The mask must be lifted here, or later drawing would lose its even lines too.
    SetGSRegister(kDefaultSchemeSCANMSK, 0);
  }
  m_current->EndFrame();
  m_current->SetDepthBuffer(m_depthBuffer);
  device->SetDisplayTarget(m_current);
  device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, true);
  gxRenderScheme::EndFrame();
}
