#include "tests/sound/TS_SoundSystem.h"

#include "files/PK_File.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "platform/iop/IOP_Loader.h"
#include "sound/library/AU_DebugManager.h"
#include "sound/library/AU_DebugOptions_Testing.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_IopModule.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "sound/library/ps2/AU_ToneLibrary_PlayStation2.h"
#include "tests/sound/TS_FakeSoundRpc.h"

namespace {

// Kept at file level because the module's start function is a plain function with no object to
// store into.
std::string s_driverArguments;

int DriverStart(int length, const char* args) {
  // Copied by length, as the block may contain null characters; the loop below drops those at the
  // end, so that a test can compare plain text.
  s_driverArguments.assign(args ? args : "", static_cast<std::size_t>(length));
  while (!s_driverArguments.empty() && s_driverArguments.back() == '\0') s_driverArguments.pop_back();
  // The fake driver is installed when its module starts, just as a real one would appear, so code
  // that runs before the load does not find it.
  tsFakeSoundDriver::Instance().Install();
  return kIopModuleResident;
}

int ModuleStart(int, const char*) {
  return kIopModuleResident;
}

}  // namespace

tsSoundSystem::tsSoundSystem() {
  g_qorUseFinalMedia = false;
  g_pkTwoPakkelEnabled = false;
  osIRXManager_PS2_Startup();
  // The registered name ties a module to its start function, and the image written below carries
  // the same name. The first two need no behaviour and simply report that they stay resident.
  platform::iop::RegisterModule("libsd.irx", ModuleStart);
  platform::iop::RegisterModule("modmidi.irx", ModuleStart);
  platform::iop::RegisterModule("warblix3.irx", DriverStart);
  disc.Write("IOP/LIBSD.IRX", tsModuleImage("libsd.irx"));
  disc.Write("IOP/MODMIDI.IRX", tsModuleImage("modmidi.irx"));
  disc.Write("IOP/WARBLIX3.IRX", tsModuleImage("warblix3.irx"));
  s_driverArguments.clear();
  // The noise clocks are the weather's to change (rain and surf): each sound system starts from the power-on rate.
  g_auNoiseClock0Frequency = g_auNoiseClock1Frequency = 50;
  platform::ee::SetCycleCount(0);
  tsFakeSoundDriver::Instance().Reset();
  auDebugOptions_ResetForTesting();
  auDebugManager::DestroyInstance();
  auPerformanceManager::Startup();
  g_loadIRX = true;
  g_isIrxLoaded = false;
  g_au3IopHeapSize = 570;
  g_auSIFCommandTimeoutTime = 20.0f;
  g_auPendingToneLibraryLoadRequests = 0;
}

tsSoundSystem::~tsSoundSystem() {
  // The fake driver is shared by all tests, so a stall that one test switched on is lifted before
  // the shutdown below and cannot reach the next.
  tsFakeSoundDriver::Instance().stallCommands = false;
  tsFakeSoundDriver::Instance().stallRequests = false;
  auSIFCommander::Shutdown();
  auPerformanceManager::Shutdown();
  osIRXManager_PS2_Shutdown();
  // Undoes the constructor's SetCycleCount, which had replaced the running clock with a fixed one.
  platform::ee::UseHostCycleCounter();
}

void tsSoundSystem::LoadShellModules() {
  osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
  osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
  // Must be set before the driver is loaded; the constructor had put it to 570.
  g_au3IopHeapSize = 448;
  auLoadWarblixIRX("warblix3.irx", nullptr);
}

// The caller owns the device and must delete it while this object is still alive.
auAudioDevice_PlayStation2* tsSoundSystem::StartDevice() {
  LoadShellModules();
  auto* device = new auAudioDevice_PlayStation2();
  device->Startup();
  return device;
}

std::string tsSoundSystem::DriverArguments() {
  return s_driverArguments;
}
