// The SIF commands' test entry point: forgetting both handler tables.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/iop/IOP_SifCommand.h"

namespace platform::iop {

// Forgets the EE's table too.
void ResetSifCommands();

}  // namespace platform::iop
