/*
 * Prepares the device before the screen effects draw. It updates the screen projection, copies the
 * back buffer into a smaller surface, then loads the shaders and turns depth write on. The copy
 * depends on several objects that may be absent, and each missing one skips only the steps that
 * need it.
 */
#include "game/render/displaylists/GM_DisplayListScreenEffectBehaviour.h"

#include "game/flow/GM_FMVSystem.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureProjection.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/scene/GX_SceneDisplay.h"

gxDeviceRect gmDisplayListScreenEffectBehaviour::CopySourceRect(const gxRenderSurface& frameBuffer) {
  gxDeviceRect rect = frameBuffer.GetDeviceRect();
  // Halving the bottom edge keeps half the height when the top is 0: a bottom of 448 becomes 224.
  if (g_gxPS2_easyDualFieldEnabled) rect.bottom *= 0.5f;
  return rect;
}

void gmDisplayListScreenEffectBehaviour::PreRender() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gmCreatureEffectsManager* effects = gmCreatureEffectsManager::s_instance;
  // When the video system asks to hide, the projection and the copied picture keep their earlier
  // contents, but the shader and depth steps below still run.
  if (!gmFMVSystem::RequestsToHide() && effects != nullptr) {
    if (m_display != nullptr && m_display->GetCamera() != nullptr)
      gmShader_TextureProjection::SetProjectionMatrixScreen(m_display->GetCamera(), effects->GetScreenProjection());
    gxRenderScheme* scheme = device->GetRenderScheme();
    gxRenderSurface* source = scheme != nullptr ? scheme->GetFrameBuffer(gxFrameBufferStatus_Back) : nullptr;
    gxRenderSurface* destination = effects->GetDownsampledScreen(0);
    if (source != nullptr && destination != nullptr) {
      const gxDeviceRect from = CopySourceRect(*source);
      gxDeviceViewport viewport;
      // Saved and put back around the copy, so the list draws with the viewport it had whatever
      // the copy sets.
      device->GetViewport(viewport);
      gxRenderSurfaceUtility::CopySurfaceRect(source, destination, from, destination->GetDeviceRect());
      device->SetViewport(viewport);
    }
  }
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_ScreenEffects);
  // Off, then on: the list starts with depth write enabled.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
}
