/*
 * Chooses a default blend from a texture's alpha and a material's opacity, and sends the blend and
 * clamp fields of a packed group to the render device. The two jobs are independent: the chosen
 * blend is returned to the caller and is not applied here.
 */
#include "graphics/device/GX_RenderStateManager.h"

#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Texture.h"

gxRenderStatePackedGroup gxRenderStateManager::s_defaultRenderState;
bool g_gxPS2_simpleStateBlockModeEnabled = false;

gxPixelBlendMode gxRenderStateManager::GetDefaultPixelBlend(const gxTexture* texture, const gxMaterial* material) {
  gxPixelBlendMode blend = gxPixelBlend_Opaque;
  if (texture != nullptr) {
    const unsigned int options = texture->GetOptions();
    // Without known alpha options the pixel format decides: 0 alpha bits give Opaque, 1 gives
    // AlphaThreshold and 8 gives Alpha.
    if (!(options & gxTexture::TextureOptionAlphaKnown)) {
      const int alphaBits = texture->GetPixelFormat().alpha.bits;
      blend = alphaBits == 0 ? gxPixelBlend_Opaque : alphaBits == 1 ? gxPixelBlend_AlphaThreshold : gxPixelBlend_Alpha;
    } else if ((options & gxTexture::TextureOptionOpaque)) {
      blend = gxPixelBlend_Opaque;
    } else if ((options & gxTexture::TextureOptionAlphaThreshold)) {
      blend = gxPixelBlend_AlphaThreshold;
    } else {
      blend = gxPixelBlend_Alpha;
    }
  }
  // Only an opaque result is raised: opacity 0.5 turns Opaque into Alpha but leaves AlphaThreshold
  // as it is.
  if (blend == gxPixelBlend_Opaque && material != nullptr && material->GetOpacity() < 1.0f) blend = gxPixelBlend_Alpha;
  return blend;
}

void gxRenderStateManager::ApplyStateGroup(const gxRenderStatePackedGroup& group, int stage) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxRenderStateManager::ApplyStateGroup");
  // The stage is selected before the three states and put back after them, so that later state
  // changes address stage 0 again.
  if (stage == 1) device.SetRenderState(gxRenderState_TextureStage, 1);
  device.SetRenderState(gxRenderState_PixelBlend, group.GetPixelBlend());
  device.SetRenderState(gxRenderState_TextureBlend, group.GetTextureBlend());
  device.SetRenderState(gxRenderState_TextureClamp, group.GetTextureClamp());
  if (stage == 1) device.SetRenderState(gxRenderState_TextureStage, 0);
}
