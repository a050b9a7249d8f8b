/*
 * Renders the sub-scene into whichever surface was last set and finishes the picture while that
 * surface is still open. UpdateRenderSurface brackets the drawing with BeginFrame and EndFrame and
 * calls PreEndFrame between them. SetCurrentSurface has to come first: with a null surface the
 * display is still rendered, but the bracketing and the finishing steps are skipped.
 */
#include "game/render/shadows/GM_ShadowScene.h"

#include "game/render/renderstates/GM_RenderDeviceTransformState.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/scene/GX_SceneDisplay.h"

bool g_gmShadowBlur1Enable = true;
bool g_gmShadowBlur2Enable = true;
bool g_gmShadowCopySurfaceEnable = true;
bool g_gmShadowCopyHi8Enable = true;

namespace gmShadowSceneImpl {
constexpr int kForwardHalfTexel = 3;
constexpr int kBackHalfTexel = 4;
constexpr unsigned int kEmpty = 0xFF000000u;
}  // namespace gmShadowSceneImpl

void gmShadowScene::UpdateRenderSurface(bool saveTransforms) {
  gxRenderSurface* surface = RenderSurface();
  PreUpdateRenderSurface();
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmShadowScene::UpdateRenderSurface");
  gmRenderDeviceTransformState saved;
  if (saveTransforms) saved.Gather();
  gxRenderSurface* previousTarget = nullptr;
  // Matters just for a scene drawing to the frame buffer; the shadow manager sets the texture
  // type, so its renders skip this and the matching restore.
  if (GetRenderSurfaceType() == gxRenderSurfaceType_FrameBuffer) previousTarget = device.GetRenderTarget();
  if (surface != nullptr) surface->BeginFrame();
  PreSceneDisplayRender();
  SceneDisplay()->Render();
  PreEndFrame();
  if (surface != nullptr) {
    if (GetAlphaChannelClear()) {
      const int mask = device.GetRenderState(gxRenderState_FrameBufferWriteMask);
      device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(0xFF000000u));
      device.ClearViewport(1, 0xFFFFFFFFu, 1.0f, 0);
      device.SetRenderState(gxRenderState_FrameBufferWriteMask, mask);
    }
    surface->EndFrame();
  }
  if (GetRenderSurfaceType() == gxRenderSurfaceType_FrameBuffer) device.SetRenderTarget(previousTarget);
  PostEndFrame();
  if (saveTransforms) saved.Apply();
  if (GetDepthClearMode() == 1) device.ClearViewport(2, 0, 1.0f, 0);
}

void gmShadowScene::PreEndFrame() {
  using namespace gmShadowSceneImpl;
  gxRenderSurface* surface = m_currentSurface;
  if (surface == nullptr) return;
  // Both passes read and write the same surface, the second working on the first one's result.
  if (g_gmShadowBlur1Enable)
    gxRenderSurfaceUtility::ResampleSurface(surface, surface, kForwardHalfTexel, kForwardHalfTexel, 1, 1);
  if (g_gmShadowBlur2Enable)
    gxRenderSurfaceUtility::ResampleSurface(surface, surface, kBackHalfTexel, kBackHalfTexel, 1, 1);
  if (g_gmShadowCopySurfaceEnable) {
    gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmShadowScene::PreEndFrame");
    device.SetTexture(0, nullptr);
    device.SetRenderOption(gxRenderOption_AlphaFadeEnable, true);
    const float n = static_cast<float>(surface->GetWidth());
    // One-texel strips along the four edges; for a width of 64 they cover columns and rows 0 and
    // 63. The width serves for both directions, so the surface must be square. Lookups clamped to
    // the edge then find nothing instead of smearing the silhouette outwards.
    const gxDeviceRect strips[] = {{0, 0, 1, n}, {0, 0, n, 1}, {n - 1, 0, n, n}, {0, n - 1, n, n}};
    for (const gxDeviceRect& strip : strips)
      device.RenderRect(gxScreenVertex{strip.left, strip.top, kEmpty, 0.0f, 0.0f},
                        gxScreenVertex{strip.right, strip.bottom, kEmpty, 0.0f, 0.0f});
  }
  // Comes last so that alpha takes in the blur and the emptied border. The border colour has full
  // alpha but no green, so this is the step that makes its alpha zero.
  if (g_gmShadowCopyHi8Enable) gxRenderSurfaceUtility::CopyGreenToAlpha(surface, surface);
}
