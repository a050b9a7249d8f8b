/*
 * Brings the sound driver up and down in two stages. Constructing the module object loads the IOP
 * modules if that has not happened yet, then starts the callbacks and the commander. Startup and
 * Shutdown then talk to the running driver through immediate transports, so they need the object
 * to exist first. The load flag is global and outlives the object, while the callbacks and
 * commander follow its lifetime.
 */
#include "sound/library/ps2/AU_IopModule.h"

#include "files/PK_Directory.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/iop/IOP_Loader.h"
#include "sound/library/AU_DebugOptions.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "sound/library/ps2/AU_SIFCallbacks.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "sound/library/ps2/AU_SIFTransport_PS2.h"

#include <cstdio>

namespace auIopModuleImpl {

// Calls may wait this long when the driver was loaded by other means (two days).
constexpr float kUnloadedDriverTimeout = 172800.0f;
unsigned int s_driverVersion = 0;

}  // namespace auIopModuleImpl

bool g_loadIRX = true;
int g_au3IopHeapSize = 570;
bool g_isIrxLoaded = false;
bool g_auUseModHSyn = false;

void auFormatWarblixArguments(char* out, int size) {
  // The default heap size gives "RETAIL=1;HEAPSIZE=570;", 22 characters, well inside the caller's
  // 64.
  std::snprintf(out, static_cast<std::size_t>(size), "RETAIL=1;HEAPSIZE=%d;", g_au3IopHeapSize);
}

void auLoadWarblixIRX(const char* name, const char* path) {
  // Either switch being off is enough to skip loading.
  if (!g_loadIRX || !auDebugOptions::QueryBoolOption("LoadIRX", true)) {
    g_auSIFCommandTimeoutTime = auIopModuleImpl::kUnloadedDriverTimeout;
    return;
  }
  if (path) osIRXManager_PS2::PushSearchPath(path);
  char arguments[64];
  auFormatWarblixArguments(arguments, sizeof arguments);
  osIRXManager_PS2::LoadModule(name, arguments, 0, 8192);
  // Guarded by the same test as the push, so the search path list is left balanced.
  if (path) osIRXManager_PS2::PopSearchPath();
}

void auIopVersionToString(char* out, unsigned int version) {
  // The top two fields take 4 bits, the third 8 and the last 16: 0x3115009B splits into 3, 1, 0x15
  // = 21 and 0x009B = 155.
  std::snprintf(out, 32, "%d.%d.%02d.%04d", static_cast<int>(version >> 28), static_cast<int>((version >> 24) & 15),
                static_cast<int>((version >> 16) & 255), static_cast<int>(version & 0xFFFF));
}

auIopModule::auIopModule() {
  if (!g_isIrxLoaded) {
    LoadModule();
    g_isIrxLoaded = true;
  }
  auSIFCallbacks::Startup();
  auSIFCommander::Startup();
}

auIopModule::~auIopModule() {
  // Reverse of the constructor's order.
  auSIFCommander::Shutdown();
  auSIFCallbacks::Shutdown();
}

void auIopModule::LoadModule() {
  // SIF RPC has to be initialised before modules can be loaded through it.
  sceSifInitRpc(0);
  // Restored after the loads, so that Startup sends the driver the value held here.
  const bool finalMedia = g_qorUseFinalMedia;
  if (auDebugOptions::QueryBoolOption("UseSULPHA", false)) {
    osIRXManager_PS2::LoadModule("SulphaSound.irx", "", 0, 0);
    osIRXManager_PS2::LoadModule("SulphaComm.irx", "", 0, 0);
  } else {
    // One sound library choice or the other is loaded, and before the driver, which comes last.
    osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
  }
  osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
  if (g_auUseModHSyn || auDebugOptions::QueryBoolOption("UseModHSyn", false))
    osIRXManager_PS2::LoadModule("modhsyn.irx", "", 0, 0);
  const qorString path = auDebugOptions::QueryStringOption("IrxPath", "host0:/iop/");
  const qorString file = auDebugOptions::QueryStringOption("IrxFilename", "Warblix3.irx");
  // An empty path option becomes null, so no search path is pushed.
  auLoadWarblixIRX(file.c_str(), path.empty() ? nullptr : path.c_str());
  g_qorUseFinalMedia = finalMedia;
}

void auIopModule::Startup() {
  {
    auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
    transport.BeginCommand(auSIFCommand_Sys_VersionQuery);
    // The result is declared before the command runs and extracted afterwards.
    transport.Require<unsigned int>();
    transport.ExecuteCommand();
    unsigned int version = 0;
    transport >> version;
    auIopModuleImpl::s_driverVersion = version;
    // A plain comparison works because the fields run from most to least significant: 0x31140200
    // counts as older than 0x3115009B despite its larger build number.
    if (version < auDriverFormat::kMinimumDriverVersion) {
      char found[32];
      char needed[32];
      auIopVersionToString(found, version);
      auIopVersionToString(needed, auDriverFormat::kMinimumDriverVersion);
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("Sound driver version %s; this library needs %s\n", found, needed));
      qorFatalErrorMinimal();
    }
  }
  {
    void* buffer = nullptr;
    int size = 0;
    auSIFCallbacks::GetFatalErrorBuffer(buffer, size);
    auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
    transport.BeginCommand(auSIFCommand_Sys_Startup);
    transport << g_qorUseFinalMedia << static_cast<const void*>(buffer) << size;
    transport.ExecuteCommand();
    // Start-up must have finished before the options are sent.
    transport.WaitUntilCommandIsComplete();
  }
  {
    auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
    transport.BeginCommand(auSIFCommand_Sys_SetOptions);
    transport << static_cast<unsigned int>(g_qorTraceMask) << pkDirectory::Instance().GetRoot();
    transport.ExecuteCommand();
  }
}

void auIopModule::Shutdown() {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_Sys_Shutdown);
  transport.ExecuteCommand();
  transport.WaitUntilCommandIsComplete();
}

unsigned int auIopModule::GetDriverVersion() {
  return auIopModuleImpl::s_driverVersion;
}
