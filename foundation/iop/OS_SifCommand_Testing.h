// The SIF command registration's test entry point. Kept out of the door: only tests call it.
#pragma once
#include "foundation/iop/OS_SifCommand.h"

// Forgets that the EE's handler table is installed, for a test that has put the platform's IOP back to its
// power-on state (which forgets the table too): the next registration installs it again.
void osSifCommand_ResetForTesting();
