// The console render device's process-wide switches as a test that starts a device wants them: the platform
// at power-on, no interrupt handlers, list hand-over, vertical-blank waits and texture-group loading on, the GS state
// unknown, the default display mode and frame count 0. Video memory is cleared at start-up only when asked.
#pragma once
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_TextureChange.h"
#include "tests/support/TS_PlatformReset.h"

inline void tsResetRenderDeviceState(bool clearVideoMemory = false) {
  tsResetPlatform();
  RemoveInterruptCallbacks();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
  // Texture groups load, as in the game: the device's "<NULL>" and "<INVALID>" textures are one.
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(11), true);
  g_clearVideoMemoryOnStartup = clearVideoMemory;
  g_ps2GraphicsHardwareStateUnknown = true;
  g_ps2PreviousDisplaySignal = -1;
  g_ps2StartupSequenceFrameCount = 4;
  g_forceDisplayMode = -1;
  g_displayMode = gxPS2DisplayMode_Default;
  // As the shell sets it before the device starts: the device's own scheme at the display's size.
  g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
  FrameCount = 0;
  // The supersampling scheme halves the field offset for its buffer.
  g_gxBetwixtFieldOffset = 448;
  gxPS2Internal_ResetFrameRateControl();
  // A texture of an earlier device may have had the address of one this device binds.
  g_textureChange = gxTextureChange();
}
