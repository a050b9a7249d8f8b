// The IOP loader's test entry points: an IOP that stops answering, and the IOP put back to its power-on state.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/iop/IOP_Loader.h"

namespace platform::iop {

// An IOP that stops answering makes reboot and sync return 0.
void SetIopResponding(bool responding);
// Reboots without a path and also forgets the EE's handler table, the DMA channel's state and
// The reboot record. Registrations stay.
void ResetIop();

}  // namespace platform::iop
