/*
 * Wraps short sequences of calls on the current render device, which each helper fetches anew
 * under its own name; no state is kept here. The BuildShaderBlock overloads gather their shaders
 * into an array and share one routine that fills the device's slots before asking for the block.
 */
#include "graphics/device/GX_RenderDeviceUtility.h"

#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_RenderDeviceBase.h"

namespace {

// As pixel blend modes, 2 is gxPixelBlend_Alpha and 0 is gxPixelBlend_Opaque.
constexpr int kTransparentBlend = 2;
constexpr int kOpaqueBlend = 0;

unsigned int BuildShaderBlockFrom(gxShader* const* shaders, int count) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxRenderDeviceUtility::BuildShaderBlock");
  for (int slot = 0; slot < count; ++slot) device.SetShader(slot, shaders[slot]);
  // The null goes in the slot after the last shader, before the block is fetched: two shaders fill
  // slots 0 and 1 and clear slot 2. Slots beyond that are not touched.
  device.SetShader(count, nullptr);
  return device.GetShaderBlock();
}

}  // namespace

void gxRenderDeviceUtility::RenderRect(const gxDeviceRect& rect, unsigned int colour) {
  const gxScreenVertex a = {rect.left, rect.top, colour, 0.0f, 0.0f};
  const gxScreenVertex b = {rect.right, rect.bottom, colour, 1.0f, 1.0f};
  gxInternal_GetRenderDevice("gxRenderDeviceUtility::RenderRect").RenderRect(a, b);
}

void gxRenderDeviceUtility::SetTransparencyEnabled(bool enabled) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxRenderDeviceUtility::SetTransparencyEnabled");
  const int blend = enabled ? kTransparentBlend : kOpaqueBlend;
  device.SetRenderState(gxRenderState_PixelBlend, blend);
  device.SetRenderState(gxRenderState_TextureBlend, blend);
}

unsigned int gxRenderDeviceUtility::BuildShaderBlock(gxShader* first) {
  gxShader* const shaders[] = {first};
  return BuildShaderBlockFrom(shaders, 1);
}

unsigned int gxRenderDeviceUtility::BuildShaderBlock(gxShader* first, gxShader* second) {
  gxShader* const shaders[] = {first, second};
  return BuildShaderBlockFrom(shaders, 2);
}

unsigned int gxRenderDeviceUtility::BuildShaderBlock(gxShader* first, gxShader* second, gxShader* third) {
  gxShader* const shaders[] = {first, second, third};
  return BuildShaderBlockFrom(shaders, 3);
}
