#include "sound/AU_GameSoundDriver.h"

#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "sound/library/AUX_Utility.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_AudioDeviceManager.h"
#include "sound/library/AU_System.h"
#include "sound/library/AU_ToneLibrary.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "sound/library/ps2/AU_IopModule.h"

#include <cstdio>

namespace auGameSoundDriverImpl {

constexpr int kDriverHeapSize = 448;
const char kTestBank[] = "sound/english/Test.tlb";

auAudioDeviceBase* s_device = nullptr;

void ReportTestBank() {
  char line[160];
  s_device->BeginFrame();
  auToneLibrary* bank = s_device->CreateToneLibrary(0);
  bank->Load(kTestBank);
  s_device->EndFrame();
  s_device->FlushState();
  const auToneLibrary::NameList tones = bank->GetToneNames();
  std::snprintf(line, sizeof line, "Tone library \"%s\": %d tones\n", kTestBank, static_cast<int>(tones.size()));
  qorPlatformOutputDebugString(line);
  for (const qorString& tone : tones) {
    std::snprintf(line, sizeof line, "  %s\n", tone.c_str());
    qorPlatformOutputDebugString(line);
  }
  s_device->BeginFrame();
  bank->Unload();
  s_device->DeleteToneLibrary(bank);
  s_device->EndFrame();
}

}  // namespace auGameSoundDriverImpl

void auGameSoundDriver_Startup() {
  using namespace auGameSoundDriverImpl;
  osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
  osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
  g_au3IopHeapSize = kDriverHeapSize;
  auLoadWarblixIRX("warblix3.irx", nullptr);

  auSystem::CheckVersion(auDriverFormat::kLibraryVersion, auDriverFormat::kLibraryRevision);
  auSystem::StartupInternal();
  auxUtility::SetFrameRate(utLocalisation::GetTargetFrameRate());
  s_device = auAudioDeviceManager::CreateDevice();
  s_device->Startup();
  s_device->OpenZipArchive("sounde.zip", "");

  char version[32];
  auIopVersionToString(version, auIopModule::GetDriverVersion());
  char line[96];
  std::snprintf(line, sizeof line, "Sound driver version %s\n", version);
  qorPlatformOutputDebugString(line);
  ReportTestBank();
}

void auGameSoundDriver_BeginFrame() {
  if (auGameSoundDriverImpl::s_device) auGameSoundDriverImpl::s_device->BeginFrame();
}

void auGameSoundDriver_EndFrame() {
  if (auGameSoundDriverImpl::s_device) auGameSoundDriverImpl::s_device->EndFrame();
}

void auGameSoundDriver_Shutdown() {
  if (!auGameSoundDriverImpl::s_device) return;
  auGameSoundDriverImpl::s_device->BeginFrame();
  auGameSoundDriverImpl::s_device->CloseZipArchive("sounde.zip", "");
  auGameSoundDriverImpl::s_device->EndFrame();
  auSystem::Shutdown();
  auGameSoundDriverImpl::s_device = nullptr;
}
