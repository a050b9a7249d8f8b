// Debug output, failures of the platform layer itself, and leaving the program.
#pragma once

namespace platform::ee {

// The console's debug output (here: standard error, unbuffered, so nothing is lost when the program ends).
void DebugOutput(const char* text);
// True while the debug output is dropped, so that a writer can spare itself work nobody will see.
bool DebugOutputSilenced();

// Ends the process with `status` after flushing the C library's streams. Static destructors do not run:
// the program may be in any state when it gets here.
[[noreturn]] void Exit(int status);

// A request the platform model cannot honour: prints "platform: <message>" and ends with status 1.
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform::ee
