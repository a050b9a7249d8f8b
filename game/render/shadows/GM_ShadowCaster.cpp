/*
 * Makes and frees the graphics objects behind one shadow texture. Startup fills the palette from
 * the environment's shadow colour, MakeSurface creates the surface and a texture that reads it
 * through that palette, and Release takes them down again.
 */
#include "game/render/shadows/GM_ShadowCaster.h"

#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_VideoMemoryObject.h"

gmShadowCaster::gmShadowCaster() = default;

void gmShadowCaster::BuildPalette(std::uint32_t* out, float red, float green, float blue) {
  // The conversion truncates, so 0.5 becomes 127. Channels are expected in 0 to 1: the mask wraps
  // rather than clamps, and 1.1 would become 24.
  const std::uint32_t r = static_cast<std::uint32_t>(static_cast<int>(red * 255.0f)) & 0xFFu;
  const std::uint32_t g = static_cast<std::uint32_t>(static_cast<int>(green * 255.0f)) & 0xFFu;
  const std::uint32_t b = static_cast<std::uint32_t>(static_cast<int>(blue * 255.0f)) & 0xFFu;
  for (int i = 0; i < c_paletteSize; ++i) {
    // Opacity rises with the index but stays below 0.6 of 255: entry 128 gets 76 and entry 255
    // gets 152.
    const std::uint32_t a = static_cast<std::uint32_t>(static_cast<int>(255.0f * 0.6f * static_cast<float>(i) / 256.0f)) & 0xFFu;
    out[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

void gmShadowCaster::Startup() {
  // Black is used when there is no visual environment.
  gxColor colour(0.0f, 0.0f, 0.0f, 1.0f);
  if (const gmVisualEnvironmentState* state = gmVisualEnvironmentState::s_instance) colour = state->GetShadowColor();
  BuildPalette(palette, colour.r, colour.g, colour.b);
}

void gmShadowCaster::MakeSurface(const gxVideoObjectAllocationContext* placement) {
  // An existing surface is kept, so repeated calls are harmless and a later placement is ignored.
  if (renderSurface != nullptr) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gxVideoObjectAllocationContext context =
      placement != nullptr ? *placement : gxVideoObjectAllocationContext{nullptr, 3, 4};
  renderSurface = device->CreateRenderSurface(c_size, c_size, 32, gxRenderSurfaceType_Texture, &context);
  // The slot record is made before the surface is tested; if the surface fails, the next call
  // reuses it.
  if (gsMemSlot == nullptr) gsMemSlot = new gxGSMemSlot;
  if (renderSurface == nullptr) return;
  renderSurface->SetName("Downsampled Shadow");
  texture = gxRenderSurfaceUtility::CreateHi8Texture(renderSurface, gsMemSlot, palette);
}

// The state block and surface go back to the device that made them, while the texture and slot
// record are deleted here. Clearing the pointers lets MakeSurface build everything anew.
void gmShadowCaster::Release() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (stateBlock != nullptr && device != nullptr) device->DeleteStateBlock(stateBlock);
  stateBlock = nullptr;
  if (renderSurface != nullptr && device != nullptr) device->DeleteRenderSurface(renderSurface);
  renderSurface = nullptr;
  delete texture;
  texture = nullptr;
  delete gsMemSlot;
  gsMemSlot = nullptr;
}
