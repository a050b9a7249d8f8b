// The IOP's module loader and reboot. Modules are host functions registered under their file names; a
// module image in IOP memory names its module in its first line, "host-irx <file name>", as the placeholder
// files of the disc's IOP folder do.
#pragma once
#include <cstdint>

// A module's start function: gets the argument block and returns its start result.
using IopModuleStart = int (*)(int argLength, const char* args);

// Start results: the module stays resident (0 or 2) or leaves once started (1).
constexpr int kIopModuleResident = 0;
constexpr int kIopModuleNoResident = 1;
constexpr int kIopModuleRemovableResident = 2;

// Load failures (negative results of sceSifLoadStartModuleBuffer).
constexpr int kIopLoadNotAModule = -200;
constexpr int kIopLoadUnknownModule = -201;

void sceSifInitRpc(int mode);
// Reboots the IOP from the replacement image at `imagePath`: its heap, modules and handlers are gone
// afterwards. 1 on success, 0 when the IOP does not answer.
int sceSifRebootIop(const char* imagePath);
// 1 once the rebooted IOP is ready, 0 when it does not answer.
int sceSifSyncIop();
// Starts the module whose image is at IOP address `image` with `argLength` bytes of arguments (`args` may be
// null when argLength is 0). Returns the module id (> 0) and stores the start result, or returns a negative
// load failure.
int sceSifLoadStartModuleBuffer(std::uint32_t image, int argLength, const char* args, int* result);

namespace platform::iop {

constexpr char kModuleImageTag[] = "host-irx ";
constexpr int kMaxModules = 32;
constexpr int kMaxModuleName = 48;

// Registers the host module for file name `name` (compared without regard to case); registering a name again
// replaces its start function. "TwoPakkel.irx", "sio2man.irx" and the sound modules "libsd.irx", "modmidi.irx"
// and "warblix3.irx" are built in.
void RegisterModule(const char* name, IopModuleStart start);
// How many times the module has been started since the last reboot.
int ModuleStartCount(const char* name);
// The image path of the last reboot ("" before the first).
const char* LastRebootImage();
int RebootCount();

}  // namespace platform::iop
