/*
 * Brackets the boot loading screen: video memory is cleared and the interrupt callbacks are
 * installed before the module starts, and shutdown goes in reverse, stopping the module while
 * those callbacks are still installed.
 */
#include "shell/SH_BootScreen.h"

#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_VU1LoadingScreen.h"

namespace {

constexpr int kVideoMemoryBlocks = 16384;

}  // namespace

void InitialLoadingScreen_Interrupt() {
  gxVU1LoadingScreen::Interrupt();
}

void InitialLoadingScreen_Startup() {
  gxPS2Internal_ClearVideoMemory(0, kVideoMemoryBlocks);
  InitialiseInterruptCallbacks();
  gxVU1LoadingScreen::Start(true);
}

void InitialLoadingScreen_Shutdown() {
  gxVU1LoadingScreen::Stop();
  RemoveInterruptCallbacks();
}
