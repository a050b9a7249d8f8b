/*
 * Starts host functions in place of IOP modules and plays the IOP's reboot. A load reads the first
 * line of an image in IOP memory, looks its name up in a fixed table and calls the function
 * registered there. The built-in modules enter that table ahead of a caller's own registrations,
 * at the first call that registers, counts or loads a module. A reboot clears the heap, the
 * handlers and the start counts but keeps the table, so the same modules can be loaded again.
 */
#include "platform/iop/IOP_Loader.h"

#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifCommand_Testing.h"
#include "platform/iop/IOP_SifDma.h"
#include "platform/iop/IOP_SifDma_Testing.h"
#include "platform/iop/IOP_SifRpc.h"
#include "platform/iop/IOP_SoundDriver.h"
#include "platform/iop/IOP_TwoPakkel.h"
#include "platform/iop/IOP_TwoPakkel_Testing.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace platform::iop {
namespace {

// How far into an image the loader looks for the end of its first line.
constexpr int kModuleHeaderScan = 64;

struct ModuleRegistration {
  char name[kMaxModuleName];
  IopModuleStart start;
  int starts;
};

ModuleRegistration g_modules[kMaxModules];
int g_moduleCount = 0;
bool g_builtInsRegistered = false;
// A reboot does not restart the ids, so modules loaded after it do not reuse the ids of those
// before.
int g_nextModuleId = 1;
char g_lastRebootImage[256] = "";
int g_rebootCount = 0;
bool g_iopResponding = true;

int Sio2ManagerStart(int, const char*) {
  return kIopModuleResident;
}

// Takes a length because a name inside an image ends at a newline and not at a NUL. The lengths
// must be equal, so "libsd" does not find "libsd.irx".
ModuleRegistration* FindModule(const char* name, std::size_t length) {
  for (int i = 0; i < g_moduleCount; ++i)
    if (std::strlen(g_modules[i].name) == length && strncasecmp(g_modules[i].name, name, length) == 0)
      return &g_modules[i];
  return nullptr;
}

void AddModule(const char* name, IopModuleStart start) {
  std::size_t length = std::strlen(name);
  if (length == 0 || length >= static_cast<std::size_t>(kMaxModuleName))
    platform::ee::Fail("iop: module name \"%s\" (1 to %d characters)", name, kMaxModuleName - 1);
  if (ModuleRegistration* known = FindModule(name, length)) {
    // A known name keeps its slot, its spelling and its start count; only the function changes.
    known->start = start;
    return;
  }
  if (g_moduleCount == kMaxModules) platform::ee::Fail("iop: more than %d host modules", kMaxModules);
  ModuleRegistration& slot = g_modules[g_moduleCount++];
  std::memcpy(slot.name, name, length + 1);
  slot.start = start;
  slot.starts = 0;
}

void RegisterBuiltInModules() {
  if (g_builtInsRegistered) return;
  g_builtInsRegistered = true;
  AddModule("sio2man.irx", Sio2ManagerStart);
  AddModule("TwoPakkel.irx", TwoPakkelModuleStart);
  AddModule("libsd.irx", SoundLibraryModuleStart);
  AddModule("modmidi.irx", MidiModuleStart);
  AddModule("warblix3.irx", SoundDriverModuleStart);
}

void RebootIop() {
  ResetHeap();
  ResetIopCommandHandlers();
  ResetTwoPakkel();
  ResetSoundDriver();
  ResetSifRpc();
  for (int i = 0; i < g_moduleCount; ++i) g_modules[i].starts = 0;
}

}  // namespace

void RegisterModule(const char* name, IopModuleStart start) {
  // The built-ins go in first, so that a caller's function for a built-in name replaces the
  // built-in one and is not replaced by it later.
  RegisterBuiltInModules();
  if (name == nullptr || start == nullptr) platform::ee::Fail("iop: module registered without a name or start");
  AddModule(name, start);
}

int ModuleStartCount(const char* name) {
  RegisterBuiltInModules();
  ModuleRegistration* module = FindModule(name, std::strlen(name));
  return module ? module->starts : 0;
}

const char* LastRebootImage() {
  return g_lastRebootImage;
}

int RebootCount() {
  return g_rebootCount;
}

void SetIopResponding(bool responding) {
  g_iopResponding = responding;
}

void ResetIop() {
  RebootIop();
  ResetSifCommands();
  ResetSifDma();
  g_lastRebootImage[0] = '\0';
  g_rebootCount = 0;
  g_iopResponding = true;
  SetTwoPakkelVersion(1, 3);
}

}  // namespace platform::iop

void sceSifInitRpc(int /*mode*/) {}

int sceSifRebootIop(const char* imagePath) {
  using namespace platform::iop;
  if (!g_iopResponding) return 0;
  if (imagePath == nullptr) platform::ee::Fail("iop: reboot without an image path");
  std::snprintf(g_lastRebootImage, sizeof g_lastRebootImage, "%s", imagePath);
  ++g_rebootCount;
  RebootIop();
  return 1;
}

int sceSifSyncIop() {
  // The reboot is complete when sceSifRebootIop returns, so there is no progress to wait for here.
  return platform::iop::g_iopResponding ? 1 : 0;
}

int sceSifLoadStartModuleBuffer(std::uint32_t image, int argLength, const char* args, int* result) {
  using namespace platform::iop;
  RegisterBuiltInModules();
  if (argLength < 0 || (argLength > 0 && args == nullptr))
    platform::ee::Fail("iop: module arguments of %d bytes at %p", argLength, static_cast<const void*>(args));
  // The scan needs 64 bytes inside IOP memory however short the image is, so the highest usable
  // image address is 0x1FFFC0.
  const char* header = reinterpret_cast<const char*>(IopMemory(image, kModuleHeaderScan));
  std::size_t tagLength = sizeof kModuleImageTag - 1;
  if (std::memcmp(header, kModuleImageTag, tagLength) != 0) return kIopLoadNotAModule;
  const char* name = header + tagLength;
  // In "host-irx libsd.irx\n" the tag takes 9 bytes and the newline lies at offset 18, which
  // leaves a name of 9 characters. A carriage return before the newline would count as part of the
  // name.
  const char* end = static_cast<const char*>(std::memchr(name, '\n', kModuleHeaderScan - tagLength));
  if (end == nullptr) return kIopLoadNotAModule;
  ModuleRegistration* module = FindModule(name, static_cast<std::size_t>(end - name));
  if (module == nullptr) return kIopLoadUnknownModule;
  // Counted before the call, so a start function that asks for its own count already sees this
  // start.
  ++module->starts;
  int started = module->start(argLength, argLength > 0 ? args : nullptr);
  if (result) *result = started;
  return g_nextModuleId++;
}
