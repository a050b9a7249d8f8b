/*
 * Runs one input so that a fatal exit ends only that input: the exit handler throws, the throw
 * unwinds the body's locals, and the runner catches it and returns false.
 */
#include "fuzz/support/FZ_Harness.h"

#include "platform/ee/EE_Process_Testing.h"

#include <cstdlib>

namespace {

// Thrown by the fatal path in a harness; nothing but the harness catches it.
struct fzFatalExit {
  int status;
};

[[noreturn]] void fzHarness_UnwindFromFatal(int status) {
  throw fzFatalExit{status};
}

bool fzHarness_Quiet() {
  // Read once per process, so a later change to FZ_QUIET has no effect.
  static const bool quiet = std::getenv("FZ_QUIET") != nullptr;
  return quiet;
}

}  // namespace

bool fzRunSurvivingFatalErrors(void (*body)(const std::uint8_t*, std::size_t), const std::uint8_t* data,
                               std::size_t size) {
  const bool quiet = fzHarness_Quiet();
  if (quiet) platform::ee::SetDebugOutputSilenced(true);
  platform::ee::SetExitHandler(fzHarness_UnwindFromFatal);
  bool completed = true;
  try {
    body(data, size);
  } catch (const fzFatalExit&) {
    completed = false;
  }
  platform::ee::SetExitHandler(nullptr);
  if (quiet) platform::ee::SetDebugOutputSilenced(false);
  return completed;
}
