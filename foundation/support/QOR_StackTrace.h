// Walks the console program's stack frames from a code address and a stack pointer by reading its machine
// code, and lists the call sites it passes; plus the stack dump of the fatal-error path.
#pragma once

class qorStackTrace_PS2 {
 public:
  // Fills `out` with up to `maxCount` call-site addresses (32-bit bus addresses), innermost first, ending
  // with 0 when the walk stops before the list is full. `codeAddress` must lie in the function whose stack
  // frame `stackPointer` addresses. Code and stack are read through their bus addresses.
  static void GetStackTrace(unsigned* out, int maxCount, unsigned* codeAddress, unsigned* stackPointer);

  // Bus address of the start-up code's call of main: a walk ends on reaching it.
  static unsigned s_mainCallSite;
  // The code scan never reads at or past this bus address (the top of the console's 128 MiB of address
  // space for code by default).
  static unsigned s_scanLimit;
};

// Collects the current call stack (16 entries at most) and prints it to the debug output.
void qorTraceStackDump();
