/*
 * Provides the two render schemes the base shell switches between. The game's is borrowed from the
 * device, while the UI's is made and owned here, so teardown deletes only that one. Initialising
 * needs a render device and a loaded configuration.
 */
#include "shell/SH_GameShellPS2.h"

#include "game/flow/UT_GameConfig.h"
#include "graphics/device/GX_DefaultRenderScheme.h"
#include "graphics/device/GX_RenderDeviceBase.h"

namespace {

constexpr int kUIBits24 = 24;
constexpr int kUIBits16 = 16;
const char kUIRenderSchemeName[] = "UIRenderScheme";

}  // namespace

void shGameShellPS2::InitialiseRenderSchemes() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  m_gameRenderScheme = device->GetRenderScheme();
  const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
  const bool render24bit = utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("render24bit"));
  // The same depth serves both bit arguments of the UI scheme.
  const int bits = render24bit ? kUIBits24 : kUIBits16;
  auto* scheme = new gxDefaultRenderScheme(mode.width, mode.height, bits, bits);
  scheme->SetName(kUIRenderSchemeName);
  m_uiRenderScheme = scheme;
}

void shGameShellPS2::DeallocateRenderSchemes() {
  delete m_uiRenderScheme;
  m_uiRenderScheme = nullptr;
  m_gameRenderScheme = nullptr;
}
