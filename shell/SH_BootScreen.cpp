#include "shell/SH_BootScreen.h"

#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/ee/EE_Poll.h"
#include "platform/vu/VU_BootScreenProgram.h"

#include <cstdint>

namespace {

constexpr int kVideoMemoryBlocks = 16384;
// Quadword 1022 of the program's data: its frame counter from 0, and a ring of 10 dots.
constexpr int kStateQuadword = 1022;
constexpr std::uint32_t kDots = 10;

gxPS2_RenderInterruptHandler s_oldRenderInterruptHandler = nullptr;

// False when no refresh can come (nothing is queued: the display does not refresh).
bool WaitForRefresh() {
  const int start = g_displayRefreshCount;
  while (g_displayRefreshCount == start) {
    if (platform::ee::PendingEvents() == 0) return false;
    platform::ee::Idle();
  }
  return true;
}

}  // namespace

void InitialLoadingScreen_Interrupt() {
  VU1Module::DoFrame();
}

void InitialLoadingScreen_Startup() {
  gxPS2Internal_ClearVideoMemory(0, kVideoMemoryBlocks);
  InitialiseInterruptCallbacks();
  platform::vu::RegisterBootScreenProgram();
  VU1Module* module = VU1Module::GetInstance();
  module->SetPal(true);
  module->SetInterlaced(true);
  module->LoadCodeFile(platform::vu::BootScreenCode(), platform::vu::kBootScreenCodeBytes);
  module->LoadDataFile(platform::vu::BootScreenData(), platform::vu::kBootScreenDataBytes);
  module->SetParameter(platform::vu::kBootScreenRunning);
  VU1Module::Start();
  const std::uint32_t state[4] = {0, kDots, 0, 0};
  module->LoadVU1Data(kStateQuadword, state);
  s_oldRenderInterruptHandler = gxPS2Internal_InstallVSyncInterruptHandler(InitialLoadingScreen_Interrupt);
}

void InitialLoadingScreen_Shutdown() {
  if (VU1Module::Exists() && VU1Module::GetInstance()->IsRunning()) {
    VU1Module* module = VU1Module::GetInstance();
    module->SetParameter(platform::vu::kBootScreenEnding);
    const int start = module->GetFrameCounter();
    while (module->GetFrameCounter() - start < static_cast<int>(platform::vu::kBootScreenFadeFields) &&
           WaitForRefresh()) {
    }
    WaitForRefresh();
    gxPS2Internal_InstallVSyncInterruptHandler(s_oldRenderInterruptHandler);
    WaitForRefresh();
    VU1Module::Stop();
    module->ClearScreen();
    VU1Module::Shutdown();
  }
  RemoveInterruptCallbacks();
}
