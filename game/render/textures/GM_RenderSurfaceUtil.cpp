#include "game/render/textures/GM_RenderSurfaceUtil.h"

#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"

#include <cstdint>

namespace {

constexpr unsigned long kAlpha1 = 0x42;
constexpr unsigned long kTest1 = 0x47;
constexpr unsigned long kFrame1 = 0x4C;
// Alpha test on, always passing; no destination-alpha or depth test fields.
constexpr unsigned long kTestAlwaysPass = 3;
// (source colour - 0) * 0x80 / 0x80 + 0: the source colour as it is.
constexpr unsigned long kAlphaSourceUnchanged = 0x80000000A8ul;
// FRAME_1: the frame-buffer base pointer (bits 0-8), width (bits 16-21) and pixel format (bits 24-29) as they
// are: a 16-bit frame written as a 32-bit one would have its pixels scrambled.
constexpr std::uint64_t kFrameBaseAndWidth = 0x3F3F01FFull;

// The keep mask in the register's byte order: red in the low byte, blue in the third.
std::uint64_t RegisterMask(unsigned int keepMask) {
  const unsigned int swapped = (keepMask & 0xFF00FF00u) | ((keepMask & 0xFFu) << 16) | ((keepMask >> 16) & 0xFFu);
  return static_cast<std::uint64_t>(swapped) << 32;
}

}  // namespace

void gmRenderSurfaceUtil::ClearSurface(gxRenderSurface* surface, unsigned int keepMask, unsigned int colour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (!surface || !device) return;
  const bool wasRendering = surface->IsRendering();
  if (!wasRendering) surface->BeginFrame();
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  const std::uint64_t frame = g_ps2GSRegisterArray[kFrame1];
  const std::uint64_t test = g_ps2GSRegisterArray[kTest1];
  const std::uint64_t alpha = g_ps2GSRegisterArray[kAlpha1];
  SetGSRegister(kFrame1, static_cast<unsigned long>((frame & kFrameBaseAndWidth) | RegisterMask(keepMask)));
  SetGSRegister(kTest1, kTestAlwaysPass);
  SetGSRegister(kAlpha1, kAlphaSourceUnchanged);
  device->SetTexture(0, nullptr);
  const mlVector2D& scale = surface->GetPixelScale();
  const float width = scale.x != 0.0f ? static_cast<float>(surface->GetWidth()) / scale.x : 0.0f;
  const float height = scale.y != 0.0f ? static_cast<float>(surface->GetHeight()) / scale.y : 0.0f;
  device->RenderRect(gxScreenVertex{0.0f, 0.0f, colour, 0.0f, 1.0f}, gxScreenVertex{width, height, colour, 1.0f, 0.0f});
  SetGSRegister(kTest1, static_cast<unsigned long>(test));
  SetGSRegister(kAlpha1, static_cast<unsigned long>(alpha));
  SetGSRegister(kFrame1, static_cast<unsigned long>(frame));
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  if (!wasRendering) surface->EndFrame();
}
