/*
 * Unhooks VSync first, since a later field would reach DoFrame, whose GetInstance recreates a
 * deleted module.
 */
#include "graphics/device/GX_VU1EmergencyShutDown.h"

#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_VU1Module.h"

void VU1EmergencyShutDown() {
  if (!VU1Module::Exists()) return;
  gxPS2Internal_InstallVSyncInterruptHandler(nullptr);
  VU1Module::Stop();
  VU1Module::Shutdown();
}
