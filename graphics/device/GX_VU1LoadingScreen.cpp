/*
 * Plays the boot program through the one shared VU1Module, whose existence and running flag are
 * the only record that the screen is up. Start prepares the module completely before hooking
 * VSync, and from then on each interrupt advances the program by one frame. Stop works in the
 * opposite order: it lets the fade play, unhooks, and only then restores VU1 and deletes the
 * module.
 */
#include "graphics/device/GX_VU1LoadingScreen.h"

#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Graph.h"
#include "platform/vu/VU_BootScreenProgram.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kDots = 10;

gxPS2_RenderInterruptHandler s_previousHandler = nullptr;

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

void gxVU1LoadingScreen::Interrupt() {
  VU1Module::DoFrame();
}

bool gxVU1LoadingScreen::IsRunning() {
  // Exists comes first because GetInstance would create the module just to answer the question.
  return VU1Module::Exists() && VU1Module::GetInstance()->IsRunning();
}

void gxVU1LoadingScreen::Start(bool pal) {
  if (IsRunning()) return;
  platform::vu::RegisterBootScreenProgram();
  VU1Module* module = VU1Module::GetInstance();
  module->SetPal(pal);
  module->SetInterlaced(true);
  module->LoadCodeFile(platform::vu::BootScreenCode(), platform::vu::kBootScreenCodeBytes);
  module->LoadDataFile(platform::vu::BootScreenData(), platform::vu::kBootScreenDataBytes);
  module->SetParameter(platform::vu::kBootScreenRunning);
  VU1Module::Start();
  // Video memory keeps what was drawn before: the first fields show the module's buffers, cleared here.
  module->ClearScreen();
  const std::uint32_t state[4] = {0, kDots, 0, 0};
  // Has to follow VU1Module::Start: LoadVU1Data writes nothing until VU1's memories have been
  // saved.
  module->LoadVU1Data(platform::vu::kBootScreenState, state);
  // Hooked last, so the first interrupt finds the program, its data and the buffers ready.
  s_previousHandler = gxPS2Internal_InstallVSyncInterruptHandler(&gxVU1LoadingScreen::Interrupt);
}

void gxVU1LoadingScreen::Stop() {
  if (!IsRunning()) return;
  VU1Module* module = VU1Module::GetInstance();
  module->SetParameter(platform::vu::kBootScreenEnding);
  // Only DoFrame, called from the interrupt, advances this counter, so the loop also ends when no
  // refresh can come.
  const int start = module->GetFrameCounter();
  while (module->GetFrameCounter() - start < static_cast<int>(platform::vu::kBootScreenFadeFields) &&
         WaitForRefresh()) {
  }
  WaitForRefresh();
  gxPS2Internal_InstallVSyncInterruptHandler(s_previousHandler);
  s_previousHandler = nullptr;
  WaitForRefresh();
  VU1Module::Stop();
  module->ClearScreen();
  VU1Module::Shutdown();
}

bool gxVU1LoadingScreen::DisplayIsPal() {
  return sceGsGetOutputMode() == platform::ee::kCmodPal;
}

void gxVU1LoadingScreen::GiveDisplayBackToDevice() {
  if (g_currentDisplayEnvironment.pmode == 0) return;
  gxGSDisplayEnvironment environment = g_currentDisplayEnvironment;
  gxPS2Internal_ApplyHardwareDisplayRegisters(&environment);
}
