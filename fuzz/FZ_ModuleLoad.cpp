// Any bytes as an IOP module file on the disc: the module manager reads it from the data root, copies it
// into IOP memory and starts it, which reads its header. The first byte chooses the argument string's
// length (taken from the end of the input); the IOP and the module manager start afresh for every input.
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "fuzz/support/FZ_Harness.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr std::size_t kFzModuleMaximumArguments = 64;

std::string g_fzModuleFolder;

void fzModuleLoad_StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  qorMemoryManager_Startup();
  g_fzModuleFolder = "/tmp/robots-fuzz-module-" + std::to_string(getpid());
  std::filesystem::create_directories(g_fzModuleFolder + "/IOP");
  platform::host::SetDataRoot(g_fzModuleFolder.c_str());
  g_qorUseFinalMedia = false;
  platform::iop::RegisterModule("fuzz.irx", [](int, const char*) { return kIopModuleNoResident; });
}

std::string g_fzModuleArguments;

void fzModuleLoad_Run(const std::uint8_t*, std::size_t) {
  osIRXManager_PS2::Startup();
  struct Stop {
    ~Stop() { osIRXManager_PS2::Shutdown(); }
  } stop;
  osIRXManager_PS2::LoadModule("FUZZ.IRX", g_fzModuleArguments.c_str(), 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzModuleLoad_StartOnce();
  std::size_t arguments = size > 0 ? data[0] % (kFzModuleMaximumArguments + 1) : 0;
  if (arguments > size - (size > 0 ? 1 : 0)) arguments = size > 0 ? size - 1 : 0;
  const std::uint8_t* body = size > 0 ? data + 1 : data;
  const std::size_t bodySize = size > 0 ? size - 1 - arguments : 0;
  g_fzModuleArguments.assign(reinterpret_cast<const char*>(body + bodySize), arguments);
  std::FILE* file = std::fopen((g_fzModuleFolder + "/IOP/FUZZ.IRX").c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(body, 1, bodySize, file);
  std::fclose(file);
  platform::iop::ResetIop();
  fzRunSurvivingFatalErrors(fzModuleLoad_Run, data, size);
  return 0;
}
