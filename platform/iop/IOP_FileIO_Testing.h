// Test tooling of the IOP's file I/O: the host path a device name maps to, without opening it.
#pragma once
#include <string>

namespace platform::iop {

// 0 and the host path below the data root, or the negative error sceOpen would give. `creating`: the last
// component may be missing.
int MapFileName(const char* name, bool creating, std::string& hostPath);

}  // namespace platform::iop
