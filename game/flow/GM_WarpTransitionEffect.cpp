/*
 * Replays the loading screen's VU1 program around a level load, with two flags keeping the order:
 * Start does nothing before Startup or during a run, and Stop acts only on a run that Start began.
 * Each call is noted first, even one that the flags then turn away.
 */
#include "game/flow/GM_WarpTransitionEffect.h"

#include "game/flow/GM_CallRecord.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_VU1LoadingScreen.h"

#include <string>

bool gmWarpTransitionEffect::s_started = false;
bool gmWarpTransitionEffect::s_running = false;
bool gmWarpTransitionEffect::s_pal = false;

void gmWarpTransitionEffect::Startup() {
  gmCallRecord::Note("gmWarpTransitionEffect::Startup");
  if (s_started) return;
  s_pal = gxVU1LoadingScreen::DisplayIsPal();
  s_started = true;
}

void gmWarpTransitionEffect::Start(int arenaBytes) {
  gmCallRecord::Note("gmWarpTransitionEffect::Start " + std::to_string(arenaBytes));
  if (!s_started || s_running) return;
  s_running = true;
  if (g_VSyncHandlerID >= 0) gxVU1LoadingScreen::Start(s_pal);
}

void gmWarpTransitionEffect::Stop() {
  gmCallRecord::Note("gmWarpTransitionEffect::Stop");
  if (!s_running) return;
  s_running = false;
  // The effect counts as running even when Start found no VSync handler, so the loading screen
  // itself is asked whether there is a program to stop.
  if (!gxVU1LoadingScreen::IsRunning()) return;
  gxVU1LoadingScreen::Stop();
  gxVU1LoadingScreen::GiveDisplayBackToDevice();
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->FlushTextureMemory();
}

void gmWarpTransitionEffect::Shutdown() {
  gmCallRecord::Note("gmWarpTransitionEffect::Shutdown");
  if (s_running) Stop();
  s_started = false;
}
