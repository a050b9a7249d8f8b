#include "shell/SH_RenderDevice.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "platform/host/HOST_Options.h"

#include <cstdlib>

namespace {

// A window can end the run only where one can open.
bool WindowPossible() {
  if (platform::host::Headless()) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Until the game's screens draw their own: the console text and a line of the sample font on every frame.
void DrawSampleText(gxxText2D& text) {
  if (g_consoleText != nullptr) {
    g_consoleText->SetColor(0xFFFFE080);
    g_consoleText->Print(1, 1, "Console text: frame %d", g_newFrameCount);
  }
  text.RenderImmediate("Sample font: The quick brown fox", mlVector2D(40.0f, 120.0f), 0.0f);
}

}  // namespace

void shRunRenderDevice() {
  if (platform::host::FrameLimit() == 0 && !WindowPossible()) return;
  // Dual-field frames are supersampled at the display's own height.
  g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
  // The console device makes its vertex and geometry sets through the geometry library.
  gxPS2_RegisterGeometryOperations();
  gxRenderDeviceBase* device = gxRenderDeviceManager::CreateDevice();
  device->Startup();
  g_qorDisplayFatalError = platform::host::FatalScreen();
  static gxTextureArchiveSimple s_textures;
  gxxFontManager::Startup("/fonts", true);
  gxxText2D text(gxxFontManager::LoadFont("Sample"));
  for (;;) {
    device->BeginFrame();
    DrawSampleText(text);
    device->EndFrame();
  }
}
