/*
 * Builds a camera, viewport and scene display, and draws them into a render surface that is
 * created on demand. The setters for type, size, bit depth and allocation drop the current
 * surface, and RenderSurface makes a new one from the stored values when next asked.
 * UpdateRenderSurface drives a frame: it gets the surface, sets a known device state, renders
 * between the derived class's hooks, ends the frame and then restores what it was asked to
 * restore. A size must be set before the first draw unless the surface is disabled.
 */
#include "game/render/scenes/GM_SubScene.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/render/renderstates/GM_RenderDeviceTransformState.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"

namespace gmSubSceneImpl {

constexpr float kFieldOfView = 45.0f;
constexpr float kNearClip = 0.1f;
constexpr float kFarClip = 500.0f;
constexpr int kTextureBlendMode = 2;

// Ends the program after printing the reason, so callers go on to use a pointer they have tested
// without a further branch.
[[noreturn]] void Stop(const char* why) {
  qorPlatformOutputDebugString(why);
  qorFatalErrorMinimal();
}

}  // namespace gmSubSceneImpl

gmSubScene::gmSubScene()
    : m_sceneDisplay(new gxSceneDisplay),
      m_camera(new gxCamera),
      m_viewport(new gxViewport),
      m_backgroundColour(1.0f, 1.0f, 1.0f, 1.0f) {
  using namespace gmSubSceneImpl;
  m_camera->SetFieldOfView(kFieldOfView);
  m_camera->SetClipRange(kNearClip, kFarClip);
  m_camera->SetPosition(-2.0f, 0.0f, 0.0f);
  // As a child of the scene the camera takes its position relative to it, two units back along x.
  m_camera->SetParent(this, gxSceneNode::kLastChild);
  m_sceneDisplay->SetViewport(m_viewport);
  m_sceneDisplay->SetCamera(m_camera);
  m_sceneDisplay->SetDepthClearMode(false, false);
  m_sceneDisplay->SetBackgroundColor(m_backgroundColour);
}

// The surface goes back through the render device, while the other three were made with new in the
// constructor and are deleted directly.
gmSubScene::~gmSubScene() {
  DeleteRenderSurface();
  delete m_viewport;
  delete m_sceneDisplay;
  delete m_camera;
}

// Does nothing without a surface, so the setters can call it at any time. The pointer is cleared
// even when no device exists, and that null is what makes RenderSurface create a new one.
void gmSubScene::DeleteRenderSurface() {
  if (m_renderSurface == nullptr) return;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->DeleteRenderSurface(m_renderSurface);
  m_renderSurface = nullptr;
}

void gmSubScene::SetBackgroundColor(const gxColor& colour) {
  m_backgroundColour = colour;
  m_sceneDisplay->SetBackgroundColor(colour);
}

void gmSubScene::SetRenderSurfaceType(gxRenderSurfaceType type) {
  DeleteRenderSurface();
  m_surfaceType = type;
}

void gmSubScene::SetAllocationContext(const gxVideoObjectAllocationContext& context) {
  DeleteRenderSurface();
  m_allocationContext = context;
}

void gmSubScene::SetRenderSurfaceBitDepth(int bits) {
  DeleteRenderSurface();
  m_bitDepth = bits;
}

void gmSubScene::SetRenderSurfaceResolution(int width, int height) {
  DeleteRenderSurface();
  m_width = width;
  m_height = height;
  // The viewport covers the whole surface: a size of 256 by 128 gives a rectangle from 0, 0 to
  // 256, 128.
  m_viewport->SetScreenRect(gxDeviceRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

gxRenderSurface* gmSubScene::RenderSurface() {
  using gmSubSceneImpl::Stop;
  // Tested before the existing surface, so disabling hides a surface already made without freeing
  // it, and enabling again hands the same one back.
  if (m_surfaceDisabled) return nullptr;
  if (m_renderSurface != nullptr) return m_renderSurface;
  if (m_width == -1 && m_height == -1) Stop("gmSubScene::RenderSurface: the sub-scene has no size\n");
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmSubScene::RenderSurface");
  m_renderSurface = device.CreateRenderSurface(m_width, m_height, m_bitDepth, m_surfaceType, &m_allocationContext);
  if (m_renderSurface == nullptr) Stop("gmSubScene::RenderSurface: the device made no surface\n");
  // A surface object can exist without memory behind it, so the range is checked too: a start and
  // end that are equal count as none.
  const gxVideoMemoryRange& range = m_renderSurface->GetMemoryRange();
  if (range.end <= range.start) Stop("gmSubScene::RenderSurface: the surface has no video memory\n");
  m_renderSurface->SetName(GetName());
  // Sharing is settled only when the surface is made, so changing the flag later has no effect
  // until a setter frees the surface. Without a render scheme, or when the surface is not a
  // gxFrameBuffer, the surface stays as the device made it.
  if (m_shareSchemeDepthBuffer && (m_surfaceType == gxRenderSurfaceType_Texture ||
                                   m_surfaceType == gxRenderSurfaceType_FrameBuffer)) {
    const gxRenderScheme* scheme = device.GetRenderScheme();
    auto* frameBuffer = dynamic_cast<gxFrameBuffer*>(m_renderSurface);
    if (scheme != nullptr && frameBuffer != nullptr) frameBuffer->SetDepthBuffer(scheme->GetDepthBuffer());
  }
  return m_renderSurface;
}

void gmSubScene::UpdateRenderSurface(bool preserveDeviceState) {
  // Fetched before the hook runs, so PreUpdateRenderSurface must not call a setter that frees the
  // surface: this pointer is used until EndFrame. When it is null the scene is still rendered,
  // with no BeginFrame or EndFrame around it.
  gxRenderSurface* surface = RenderSurface();
  PreUpdateRenderSurface();
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmSubScene::UpdateRenderSurface");
  {
    gmRenderingInfo info(*m_sceneDisplay, nullptr, 0);
    gmRenderDeviceTransformState saved;
    if (preserveDeviceState) saved.Gather();
    gxRenderSurface* previousTarget = nullptr;
    // Read before BeginFrame, so it is the caller's target that is put back once the frame has
    // ended.
    if (m_surfaceType == gxRenderSurfaceType_FrameBuffer) previousTarget = device.GetRenderTarget();
    if (surface != nullptr) surface->BeginFrame();
    if (gmRenderStateManager* states = gmRenderStateManager::GetInstance()) states->ApplyBaseState();
    // These settings follow ApplyBaseState so that they win over its values, and come before the
    // hook so that a derived scene can still change them.
    device.SetRenderState(gxRenderState_TextureBlend, gmSubSceneImpl::kTextureBlendMode);
    gxImmediate::SetCoordinateRange(0, 1);
    device.SetRenderState(gxRenderState_PixelBlend, 0);
    device.SetRenderState(gxRenderState_DitherMatrixType, 0);
    device.SetTexture(0, nullptr);
    device.SetMaterial(gxMaterialDefault);
    PreSceneDisplayRender();
    m_sceneDisplay->Render();
    if (m_surfaceType != gxRenderSurfaceType_FrameBuffer) gxxEffectManager::RenderDisplayLists();
    PreEndFrame();
    if (surface != nullptr) {
      // Runs after PreEndFrame, so what that hook draws is covered, and before EndFrame, while the
      // frame is still open. The mask lets only the top eight bits through: a pixel of 0x00123456
      // becomes 0xFF123456, its colour untouched.
      if (m_alphaChannelClear) {
        const int mask = device.GetRenderState(gxRenderState_FrameBufferWriteMask);
        device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(0xFF000000u));
        device.ClearViewport(1, 0xFFFFFFFFu, 1.0f, 0);
        device.SetRenderState(gxRenderState_FrameBufferWriteMask, mask);
      }
      surface->EndFrame();
    }
    if (m_surfaceType == gxRenderSurfaceType_FrameBuffer) device.SetRenderTarget(previousTarget);
    PostEndFrame();
    if (preserveDeviceState) saved.Apply();
    // Comes after saved.Apply, so with preserveDeviceState it works on the viewport put back for
    // the caller. The mode starts at 2, which skips this clear.
    if (m_depthClearMode == 1) device.ClearViewport(2, 0, 1.0f, 0);
  }
  gxImmediate::SetCoordinateRange(0, 0);
}
