// The process's test entry points, for fuzz harnesses: the debug output dropped, and an exit that returns
// control to the harness. Kept out of the door: only harnesses and tests call them.
#pragma once
#include "platform/ee/EE_Process.h"

namespace platform::ee {

// Drops the debug output while set; the rest of standard error is untouched.
void SetDebugOutputSilenced(bool silenced);

// When set, Exit calls `handler` first. A harness's handler throws a type of its own, so that the run unwinds
// into the harness; a handler that returns (a test's clean-up) lets the process end as normal. Null removes it.
using ExitHandler = void (*)(int status);
void SetExitHandler(ExitHandler handler);

}  // namespace platform::ee
