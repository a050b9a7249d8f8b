#include "game/effects/GM_WarpTransitionEffect.h"

#include "files/PK_File.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_VU1LoadingScreen.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/ee/EE_Poll.h"
#include "platform/vu/VU_ZephaProgram.h"

#include <cmath>
#include <limits>

bool gmWarpTransitionEffect::s_initialized = false;
bool gmWarpTransitionEffect::s_started = false;
std::int32_t gmWarpTransitionEffect::s_totalBytesExpected = 0;
gxPS2_RenderInterruptHandler gmWarpTransitionEffect::g_oldRenderInterruptHandler = nullptr;

namespace {

// The display's next refresh, as the device's VSync handler counts them; false at once when none can be
// counted (no handler, or nothing queued: the display is not refreshing).
bool WaitForVerticalBlank() {
  const int start = g_displayRefreshCount;
  while (g_displayRefreshCount == start) {
    if (g_VSyncHandlerID < 0 || platform::ee::PendingEvents() == 0) return false;
    platform::ee::Idle();
  }
  return true;
}

[[noreturn]] void FinishNeverCame(const char* why, int frames) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmWarpTransitionEffect: %s waiting for the program's %d closing frames (%d came)\n", why,
      gmWarpTransitionEffect::c_finishFrames, frames));
  qorFatalErrorMinimal();
}

void WriteProgress(VU1Module& player, std::int32_t progress, std::uint32_t control) {
  const std::uint32_t block[4] = {static_cast<std::uint32_t>(progress), control, 0, 0};
  player.LoadVU1Data(gmWarpTransitionEffect::c_progressQuadword, block);
}

}  // namespace

void gmWarpTransitionEffect::Startup() {
  if (s_initialized) return;
  // No wait of its own for a vertical blank: the player waits for one as it sets up its display in Start.
  platform::vu::RegisterZephaProgram();
  VU1Module* player = VU1Module::GetInstance();
  if (utLocalisation::GetBroadcastStandard() == utLocalisation::BroadcastStandard_PAL) player->SetPal(true);
  player->SetInterlaced(true);
  if (!player->Load(c_programName)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmWarpTransitionEffect: no program files \"%s.bin\" and \"%s.dat\": loading shows no warp tunnel\n",
        c_programName, c_programName));
    VU1Module::Shutdown();
    return;
  }
  s_initialized = true;
}

void gmWarpTransitionEffect::Start(int totalBytes) {
  if (!s_initialized || s_started) return;
  VU1Module* player = VU1Module::GetInstance();
  player->SetParameter(c_controlWordRunning);
  VU1Module::Start();
  if (player->IsRunning()) {
    // Video memory keeps what the device drew there: the first field would show it behind the tunnel.
    player->ClearScreen();
    WriteProgress(*player, 0, c_controlStarting);
  }
  s_totalBytesExpected = totalBytes;
  pkByteCountReset();
  pkByteCountSetCallback(&gmWarpTransitionEffect_UpdateProgress, c_bytesPerCallback);
  g_oldRenderInterruptHandler = gxPS2Internal_InstallVSyncInterruptHandler(&gmWarpTransitionEffect_Interrupt);
  s_started = true;
}

void gmWarpTransitionEffect::Stop() {
  if (!s_started) return;
  pkByteCountSetCallback(nullptr, 0);
  VU1Module* player = VU1Module::GetInstance();
  if (player->IsRunning()) {
    WriteProgress(*player, c_progressComplete, c_controlFinishing);
    player->SetParameter(c_controlWordFinishing);
    const int start = player->GetFrameCounter();
    const std::uint64_t began = platform::ee::PlatformTime();
    // The program's frames come from the VSync interrupt, delivered at each poll point.
    while (player->GetFrameCounter() - start < c_finishFrames) {
      if (platform::ee::PendingEvents() == 0)
        FinishNeverCame("nothing can come while", player->GetFrameCounter() - start);
      platform::ee::Idle();
      if (player->GetFrameCounter() - start < c_finishFrames &&
          platform::ee::PlatformTime() - began >= c_finishWaitNanoseconds) {
        FinishNeverCame("still after 3.0 s", player->GetFrameCounter() - start);
      }
    }
    gxPS2Internal_InstallVSyncInterruptHandler(g_oldRenderInterruptHandler);
    g_oldRenderInterruptHandler = nullptr;
    // Two refreshes with the device's function before the display goes back: the loads keep the refreshes
    // the boot screen's player took over its hand-back, which the level and the front end are timed by.
    WaitForVerticalBlank();
    WaitForVerticalBlank();
    player->ClearScreen();
    VU1Module::Stop();
    // The program drew with a display and video memory of its own: the device's display goes back on the
    // display registers, and the textures it kept where the program's buffers lay are loaded again.
    gxVU1LoadingScreen::GiveDisplayBackToDevice();
    if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->FlushTextureMemory();
  }
  s_started = false;
}

void gmWarpTransitionEffect::Shutdown() {
  if (!s_initialized) return;
  VU1Module::Shutdown();
  s_initialized = false;
}

void gmWarpTransitionEffect_UpdateProgress(int bytesRead) {
  const std::int32_t total = gmWarpTransitionEffect::s_totalBytesExpected;
  std::int32_t progress = gmWarpTransitionEffect::c_progressComplete;
  if (total > 0) {
    const double share = std::trunc(1000.0 * static_cast<double>(bytesRead) / static_cast<double>(total));
    // Far more bytes than expected can pass an integer's range: the progress stops at its end.
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    progress = static_cast<std::int32_t>(std::fmin(std::fmax(share, kLowest), kHighest));
  }
  if (!VU1Module::Exists()) return;
  VU1Module* player = VU1Module::GetInstance();
  if (player->IsRunning()) WriteProgress(*player, progress, gmWarpTransitionEffect::c_controlLoading);
}

void gmWarpTransitionEffect_Interrupt() {
  VU1Module::DoFrame();
}
