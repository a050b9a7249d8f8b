/*
 * Draws each frame into one large back buffer and filters it into one of two front buffers that
 * swap roles at the end of the frame. BeginFrame publishes the scale, works out the field
 * rectangles, attaches a depth buffer and makes the back buffer the target. EndFrame blends in
 * motion blur, downsamples unless that was already done, shows the front buffer and flips
 * m_arrangement. That index picks the front buffer and the depth buffer together, because one
 * depth buffer shares memory with a front buffer. The order of steps within a frame therefore
 * decides which contents are still valid.
 */
#include "graphics/device/GX_SupersamplingRenderScheme.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2Overlays.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceUtility.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_TextureRenderSurface.h"
#include "graphics/device/GX_VisibilityTest.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned long kSupersamplingSCANMSK = 0x22;
// The register names the lines to leave out: 2 drops the even lines and 3 the odd ones, while 0
// draws them all.
constexpr std::uint64_t kScanOddOnly = 2;
constexpr std::uint64_t kScanEvenOnly = 3;
constexpr int kBlurBufferSize = 128;
constexpr unsigned int kSharedMemoryFlags = 2;
// The test pattern's line.
constexpr float kTestLineFrom[2] = {100.0f, 100.0f};
constexpr float kTestLineTo[2] = {300.0f, 140.0f};
constexpr std::uint32_t kTestLineColour = 0xFF888888;

gxRenderDeviceBase* SupersamplingDevice() {
  return gxRenderDeviceBase::GetInstance();
}

}  // namespace

float g_gxBetwixtSupersamplingFactorX = 1.0f;
int g_gxBetwixtFieldHeight = 0;
float g_gxSupersamplingRenderScheme_fieldOffset1 = -0.1875f;
float g_gxSupersamplingRenderScheme_fieldOffset2 = 0.3125f;
// In the same units as the device's weight, which EndFrame halves: 1.1 becomes a blend of 0.55.
float g_gxHack_motionBlurMinimumForTearStrategy = 1.1f;
float g_gxMotionBlurDebugWeight = 0.0f;
bool g_enableDualFieldDownsample = true;
bool g_dualFieldBlurEven = true;
// The first matrix is set for the in-place filter of the top field, the second for the two field
// copies.
int g_downsampleDither1 = 2;
int g_downsampleDither2 = 2;
gxTextureRenderSurface* g_blurBuffer1 = nullptr;
gxTextureRenderSurface* g_blurBuffer2 = nullptr;

gxSupersamplingRenderScheme::gxSupersamplingRenderScheme(int width, int height, int backDepth, int frontDepth,
                                                         int depthDepth, float scaleX, float scaleY)
    : m_hiResBackBuffer(nullptr),
      m_frontBuffer0(nullptr),
      m_frontBuffer1(nullptr),
      m_hiResDepthBuffer0(nullptr),
      m_hiResDepthBuffer1(nullptr),
      m_arrangement(0),
      m_downsampled(false),
      m_scale(scaleX, scaleY),
      m_requestedScale(scaleX, scaleY),
      m_fieldRectTop(0, 0, 0, 0),
      m_fieldRect0(0, 0, 0, 0),
      m_fieldRect1(0, 0, 0, 0),
      m_frontRect0(0, 0, 0, 0),
      m_frontRect1(0, 0, 0, 0),
      m_mode(SupersamplingMode_Plain),
      m_width(width),
      m_height(height),
      m_hiWidth(static_cast<int>(static_cast<float>(width) * scaleX)),
      m_hiHeight(static_cast<int>(static_cast<float>(height) * scaleY)) {
  g_gxBetwixtFieldHeight = g_gxBetwixtFieldOffset = m_hiHeight / 2;
  char name[48];
  std::snprintf(name, sizeof name, "SupersamplingScheme\n%d%%", static_cast<int>(100.0f * scaleY));
  SetName(name);
  BeginSurfaces();
  auto frame = [](int w, int h, int depth, const char* surfaceName) {
    auto* s = static_cast<gxFrameBuffer*>(CreateSurface(w, h, depth, gxRenderSurfaceType_FrameBuffer));
    if (s) s->SetName(surfaceName);
    return s;
  };
  auto depthBuffer = [](int w, int h, int depth, const char* surfaceName, gxVideoObjectAllocationContext* context) {
    auto* s = static_cast<gxDepthBuffer*>(CreateSurface(w, h, depth, gxRenderSurfaceType_DepthBuffer, context));
    if (s) s->SetName(surfaceName);
    return s;
  };
  // The back buffer and front buffer 0 have to exist before the shared surfaces below, whose
  // allocation contexts point at them.
  m_hiResBackBuffer = frame(m_hiWidth, m_hiHeight, backDepth, "HiResBackBuffer");
  m_frontBuffer0 = frame(width, height, frontDepth, "FrontBuffer0");
  m_hiResDepthBuffer0 = depthBuffer(m_hiWidth, m_hiHeight, depthDepth, "HiResDepthBuffer0", nullptr);
  // Over the front buffer that this arrangement's frame downsamples into only after depth testing is over.
  gxVideoObjectAllocationContext overFront{m_frontBuffer0, gxVideoObjectPlacement_PlaceAtStart, kSharedMemoryFlags};
  m_hiResDepthBuffer1 = depthBuffer(m_hiWidth, m_hiHeight, depthDepth, "HiResDepthBuffer1", &overFront);
  m_frontBuffer1 = frame(width, height, frontDepth, "FrontBuffer1");
  // The first blur buffer lies in the back buffer, used only after the downsample.
  gxVideoObjectAllocationContext inBack{m_hiResBackBuffer, gxVideoObjectPlacement_PlaceAtStart, kSharedMemoryFlags};
  g_blurBuffer1 = static_cast<gxTextureRenderSurface*>(
      CreateSurface(kBlurBufferSize, kBlurBufferSize, 32, gxRenderSurfaceType_Texture, &inBack));
  g_blurBuffer2 = static_cast<gxTextureRenderSurface*>(
      CreateSurface(kBlurBufferSize, kBlurBufferSize, 32, gxRenderSurfaceType_Texture));
  if (g_blurBuffer1) g_blurBuffer1->SetName("BlurBuffer1");
  if (g_blurBuffer2) g_blurBuffer2->SetName("BlurBuffer2");
  m_arrangement = 0;
  m_downsampled = false;
  EndSurfaces();
  if (m_hiResBackBuffer) m_hiResBackBuffer->SetDepthBuffer(m_hiResDepthBuffer1);
}

gxSupersamplingRenderScheme::~gxSupersamplingRenderScheme() {
  DeleteSurface(m_hiResDepthBuffer0);
  DeleteSurface(m_hiResDepthBuffer1);
  DeleteSurface(m_frontBuffer0);
  DeleteSurface(m_frontBuffer1);
  DeleteSurface(m_hiResBackBuffer);
  // The blur buffers live in this scheme's partition, which goes with it: the globals must not keep them.
  for (gxTextureRenderSurface** blur : {&g_blurBuffer1, &g_blurBuffer2}) {
    // If another scheme was built before this one is destroyed, the globals already hold that
    // scheme's buffers. The partition test leaves those alone.
    if (*blur && (*blur)->GetPartition() == GetVideoPartition()) {
      DeleteSurface(*blur);
      *blur = nullptr;
    }
  }
}

gxFrameBuffer* gxSupersamplingRenderScheme::GetFrameBuffer(gxFrameBufferStatus status) const {
  switch (status) {
    case gxFrameBufferStatus_Front:
      // This is the buffer the current frame is filtered into. After EndFrame flips the index it
      // is the next frame's target, not the buffer on display.
      return m_arrangement == 1 ? m_frontBuffer1 : m_frontBuffer0;
    case gxFrameBufferStatus_Back:
      return m_hiResBackBuffer;
    default:
      return nullptr;
  }
}

gxDepthBuffer* gxSupersamplingRenderScheme::GetDepthBuffer() const {
  // Read from the back buffer's attachment, so it changes when BeginFrame attaches the other depth
  // buffer, not when EndFrame flips the index.
  return m_hiResBackBuffer ? m_hiResBackBuffer->GetDepthBuffer() : nullptr;
}

gxFrameBuffer* gxSupersamplingRenderScheme::GetFrameBufferForArrangement(gxFrameBufferStatus status, int index) const {
  switch (status) {
    case gxFrameBufferStatus_Front:
      return index == 1 ? m_frontBuffer1 : m_frontBuffer0;
    case gxFrameBufferStatus_Back:
      return m_hiResBackBuffer;
    default:
      return nullptr;
  }
}

gxDepthBuffer* gxSupersamplingRenderScheme::GetDepthBufferForArrangement(int index) const {
  // The indices are crossed on purpose of memory: depth buffer 1 lies over front buffer 0. In
  // arrangement 1 front buffer 0 still holds the previous picture, so depth buffer 0 must be used.
  // In arrangement 0 front buffer 0 is about to be overwritten, and its memory can serve as depth
  // until the downsample.
  return index == 1 ? m_hiResDepthBuffer0 : m_hiResDepthBuffer1;
}

void gxSupersamplingRenderScheme::BeginFrame() {
  gxRenderScheme::BeginFrame();
  gxRenderDeviceBase* device = SupersamplingDevice();
  g_gxBetwixtIsEnabled = true;
  g_gxBetwixtSupersamplingFactorX = m_scale.x;
  g_gxBetwixtSupersamplingFactorY = m_scale.y;
  m_downsampled = false;
  // The ratio is 1 while the scale equals the requested one. A smaller scale would shorten the
  // part of each field that is read and leave where the fields start unchanged.
  const float r = m_scale.y / m_requestedScale.y;
  const auto hiW = static_cast<float>(m_hiWidth);
  const auto hiH = static_cast<float>(m_hiHeight);
  const auto field = static_cast<float>(g_gxBetwixtFieldOffset);
  m_fieldRectTop = gxDeviceRect(0.0f, 0.0f, hiW, field * r);
  // With 896 lines and a ratio of 1, the first field covers 0.5 to 448.5 and the second 448.5 to
  // 896.5. At a ratio of 0.5 they would end at 224.5 and 672.5.
  m_fieldRect0 = gxDeviceRect(0.0f, 0.5f, hiW, 0.5f + 0.5f * hiH * r);
  m_fieldRect1 = gxDeviceRect(0.0f, 0.5f + 0.5f * hiH, hiW, 0.5f + hiH * (0.5f + 0.5f * r));
  m_frontRect0 = m_frontRect1 = gxDeviceRect(0.0f, 0.0f, static_cast<float>(m_frontBuffer0->GetWidth()),
                                             static_cast<float>(m_frontBuffer0->GetHeight()));
  // At scale 1 a field has half as many lines as the front buffer. The two offsets lie half a
  // source line apart, which is one front-buffer line once the field is stretched to double
  // height.
  if (m_scale.y == 1.0f) {
    m_fieldRect0.Translate(0.0f, g_gxSupersamplingRenderScheme_fieldOffset1);
    m_fieldRect1.Translate(0.0f, g_gxSupersamplingRenderScheme_fieldOffset2);
  }
  m_hiResBackBuffer->SetDepthBuffer(m_arrangement == 1 ? m_hiResDepthBuffer0 : m_hiResDepthBuffer1);
  device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, true);
  // Each field is rendered into half the height in dual-field mode.
  m_hiResBackBuffer->SetPixelScale(
      mlVector2D(m_scale.x, m_mode == SupersamplingMode_DualField ? 0.5f * m_scale.y : m_scale.y));
  device->SetDisplayTarget(m_hiResBackBuffer);
  m_hiResBackBuffer->BeginFrame();
  // Re-sends the depth-write and depth-test registers for the new target.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
}

void gxSupersamplingRenderScheme::EndFrame() {
  gxRenderDeviceBase* device = SupersamplingDevice();
  if (g_gxPS2_showResolutionTestPattern) {
    // A slanted line across the supersampled frame shows how its edges come out after the filters.
    device->SetRenderOption(gxRenderOption_ScreenSpaceTransformEnable, false);
    device->SetTexture(0, nullptr);
    gxRenderDeviceUtility::SetTransparencyEnabled(false);
    device->RenderLine2D({kTestLineFrom[0], kTestLineFrom[1], kTestLineColour, 0.0f, 0.0f},
                         {kTestLineTo[0], kTestLineTo[1], kTestLineColour, 1.0f, 1.0f});
  }
  // Rendering into the back buffer may already have ended by now, so it is closed only if still
  // open.
  if (m_hiResBackBuffer->IsRendering()) m_hiResBackBuffer->EndFrame();
  float weight = device->GetRenderValue(gxRenderValue_MotionBlurWeight);
  // The order of these overrides matters: the debug weight replaces the device's, the tearing
  // minimum can then raise it, and a running capture clears whatever came out.
  if (g_gxMotionBlurDebugWeight > 0.0f) weight = g_gxMotionBlurDebugWeight;
  // Torn frames at the lower rate judder less with a blur over them.
  if (g_gxPS2_loadBalancingAndFrameTearingEnabled && !g_gxPS2_loadBalancing_isRunning60Hz) {
    weight = std::max(weight, g_gxHack_motionBlurMinimumForTearStrategy);
  }
  // The jittered frames of a supersample capture must each stand alone.
  if (gxPS2Internal_IsSupersampleCaptureInProgress()) weight = 0.0f;
  if (weight > 0.0f) {
    gxFrameBuffer* front = GetFrameBuffer(gxFrameBufferStatus_Front);
    gxFrameBuffer* other = front == m_frontBuffer0 ? m_frontBuffer1 : m_frontBuffer0;
    // Weights of 2 and above give the full blend of 1.
    const float w = std::clamp(0.5f * weight, 0.0f, 1.0f);
    gxDeviceRect down = front->GetDeviceRect();
    down.Translate(0.0f, 0.5f);
    gxDeviceRect up = front->GetDeviceRect();
    up.Translate(0.0f, -0.5f);
    SetGSRegister(kSupersamplingSCANMSK, kScanOddOnly);
    // The first pass mixes the previous frame's front buffer into the odd lines of the current
    // one.
    gxRenderSurfaceUtility::BlendSurfaceRect(other, front, other->GetDeviceRect(), down, gxPixelBlend_Alpha, w);
    SetGSRegister(kSupersamplingSCANMSK, kScanEvenOnly);
    // The rectangles lie one line apart, so each even line takes in the odd line below it, which
    // the first pass has already mixed. The mask keeps the odd lines being read from being written
    // in the same pass, and swapping the passes would leave the previous frame out of the even
    // lines.
    gxRenderSurfaceUtility::BlendSurfaceRect(front, front, down, up, gxPixelBlend_Alpha, w);
    SetGSRegister(kSupersamplingSCANMSK, 0);
  }
  m_hiResBackBuffer->SetPixelScale(mlVector2D(1.0f, 1.0f));
  if (!m_downsampled) DownsampleToFrontBuffer();
  // Fetched before the index flips, since afterwards the same call would return the other front
  // buffer.
  gxFrameBuffer* shown = GetFrameBuffer(gxFrameBufferStatus_Front);
  shown->EndFrame();
  device->SetDisplayTarget(shown);
  m_arrangement ^= 1;
  gxRenderScheme::EndFrame();
}

void gxSupersamplingRenderScheme::DownsampleToFrontBuffer() {
  // This has to come before the front buffer is written, because in arrangement 0 that write
  // destroys the depth buffer in the same memory. Clearing the flag makes one request run one
  // test.
  if (g_preDownsampleVisibilityTest && g_preDownsampleVisibilityTestDo) {
    g_preDownsampleVisibilityTest->ApplyVisibilityTest();
    g_preDownsampleVisibilityTestDo = false;
  }
  gxFrameBuffer* front = GetFrameBuffer(gxFrameBufferStatus_Front);
  SupersamplingDevice()->SetRenderState(gxRenderState_DitherMatrixType, 2);
  front->BeginFrame();
  // With the switch off, dual-field mode also takes the plain copy, which puts the two fields one
  // above the other in the front buffer.
  if (m_mode == SupersamplingMode_DualField && g_enableDualFieldDownsample) {
    DownsampleDualFieldToFrontBuffer();
  } else {
    gxRenderSurfaceUtility::CopySurface(m_hiResBackBuffer, front);
  }
  // EndFrame tests this flag, but this function does not: a second call in the same frame would
  // filter again.
  m_downsampled = true;
  // The first blur buffer lies in the back buffer's memory, so the effects must follow the copy,
  // and the back buffer's picture can't be relied on after them.
  if (gxRenderSurfaceBlurEffects::g_enableBlurEffects) gxRenderSurfaceInternal_ApplyBlurEffects();
}

void gxSupersamplingRenderScheme::DownsampleDualFieldToFrontBuffer() {
  gxRenderDeviceBase* device = SupersamplingDevice();
  gxFrameBuffer* front = GetFrameBuffer(gxFrameBufferStatus_Front);
  device->SetRenderState(gxRenderState_DitherMatrixType, g_downsampleDither1);
  // Filters the top field in place, at a vertical scale of 2 only, before it is copied. The bottom
  // field is copied as it was drawn.
  if (g_dualFieldBlurEven && m_scale.y == 2.0f) {
    gxRenderSurfaceUtility::ResampleSurfaceRect(m_hiResBackBuffer, m_hiResBackBuffer, 0, 4, 1, 1, m_fieldRectTop,
                                                mlVector2D(0.0f, 0.0f));
  }
  // Both copies stretch their field over the whole front buffer, and the line mask is what
  // interleaves them. Without it the second copy would cover the first.
  SetGSRegister(kSupersamplingSCANMSK, kScanEvenOnly);
  device->SetRenderState(gxRenderState_DitherMatrixType, g_downsampleDither2);
  gxRenderSurfaceUtility::CopySurfaceRect(m_hiResBackBuffer, front, m_fieldRect0, m_frontRect0);
  SetGSRegister(kSupersamplingSCANMSK, kScanOddOnly);
  gxRenderSurfaceUtility::CopySurfaceRect(m_hiResBackBuffer, front, m_fieldRect1, m_frontRect1);
  // The mask is register state that outlives this function; left set, it would make later drawing
  // lose half of its lines.
  SetGSRegister(kSupersamplingSCANMSK, 0);
}
