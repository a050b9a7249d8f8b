/*
 * Starts and stops the sound system, applies options around each executor run and picks the
 * display mode for the broadcast standard. The render device is a member that the subclass fills
 * in: SetVideoMode needs it to exist, while PerRunShutdown accepts null.
 */
#include "shell/SH_Systems.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/UT_GameConfig.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "platform/host/HOST_Quit.h"
#include "sound/game/GM_SoundSystem3.h"

namespace shSystemsImpl {

// The message dialogs' option words: wait for the user's choice, continue at once, continue after 3 seconds.
constexpr unsigned kDialogWait = 1;
constexpr unsigned kDialogContinue = 2;
constexpr unsigned kDialogContinueAfterDelay = 4;
// The device flush after each run.
constexpr unsigned kRunFlushFlags = 4;

// The setting and the option word are numbered differently: a setting of 1 becomes word 2, and 2
// becomes word 4.
unsigned DialogOptions(int timeoutErrors) {
  switch (timeoutErrors) {
    case 1:
      return kDialogContinue;
    case 2:
      return kDialogContinueAfterDelay;
    default:
      return kDialogWait;
  }
}

}  // namespace shSystemsImpl

shSystems::~shSystems() = default;

bool shSystems::DidWindowManagerRequestQuit() {
  return platform::host::QuitRequested();
}

void shSystems::StartupSoundSystem() {
  gmSoundSystem3::Startup(utLocalisation::GetTargetFrameRate());
  gmSoundSystem3::PostStartup();
  // The microphone is created inside a frame of its own, after both start-up steps.
  // ShutdownSoundSystem brackets its removal the same way before it ends the system.
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::CreateMicrophone(0);
  gmSoundSystem3::EndFrame();
}

void shSystems::ShutdownSoundSystem() {
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::DestroyMicrophone(0);
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::Shutdown();
}

void shSystems::PerRunStartup() {
  gmOptions::ApplyOptionBool(gmOptions::NameBool_Widescreen);
  // Looked up by label at the start of each run, so a changed setting takes effect with the next
  // run, for all dialog types alike.
  const unsigned options =
      shSystemsImpl::DialogOptions(utGameConfig::GetEnum(utGameConfig::GetIndexForLabel("timeoutErrors")));
  for (int type = 0; type < qorMessageDialogType_Count; ++type) {
    qorMessageDialogManager::SetMessageOptions(static_cast<qorMessageDialogType>(type), options);
  }
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
}

void shSystems::PerRunShutdown() {
  // Without a device the flush is skipped, but the wait for the vertical blank is still switched
  // on.
  if (m_renderDevice != nullptr) m_renderDevice->Flush(shSystemsImpl::kRunFlushFlags);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
}

void shSystems::SetVideoMode(int ntscMode, int palMode) {
  switch (utLocalisation::GetBroadcastStandard()) {
    case utLocalisation::BroadcastStandard_NTSC:
      m_renderDevice->SetDisplayMode(ntscMode);
      break;
    case utLocalisation::BroadcastStandard_PAL:
      m_renderDevice->SetDisplayMode(palMode);
      break;
    default:
      // The number is printed first, because the fatal error that follows carries no text.
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("shSystems: broadcast standard %d is neither NTSC nor PAL\n",
                                         static_cast<int>(utLocalisation::GetBroadcastStandard())));
      qorFatalErrorMinimal();
  }
}
