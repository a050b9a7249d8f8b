// How the sound driver reports what it cannot go on with: a debug line naming the fault, the driver's fatal
// path to the EE, then an unwind to the point where the EE's request entered the driver.
#pragma once

namespace platform::iop::sound {

// Thrown after the report; caught where the request entered the driver, never outside it.
struct SoundFault {};

using FaultReporter = void (*)(const char* message);
// The driver's fatal path (the message into the EE's buffer and the SIF fatal-error command); null: none.
void SetFaultReporter(FaultReporter reporter);

// "warblix3: <message>" on the debug output, the reporter, then throws SoundFault.
[[noreturn]] void Fault(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "warblix3: <message>" on the debug output.
void DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform::iop::sound
