#include "fuzz/support/FZ_Harness.h"

#include "platform/ee/EE_Process.h"

#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdlib>

namespace {

std::jmp_buf g_fzFatalReturn;

[[noreturn]] void fzHarness_ReturnFromFatal(int) {
  std::longjmp(g_fzFatalReturn, 1);
}

bool fzHarness_Quiet() {
  static const bool quiet = std::getenv("FZ_QUIET") != nullptr;
  return quiet;
}

// Nothing lives in this frame across the jump but its arguments.
bool fzHarness_Guarded(void (*body)(const std::uint8_t*, std::size_t), const std::uint8_t* data, std::size_t size) {
  if (setjmp(g_fzFatalReturn) != 0) return false;
  body(data, size);
  return true;
}

}  // namespace

bool fzRunSurvivingFatalErrors(void (*body)(const std::uint8_t*, std::size_t), const std::uint8_t* data,
                               std::size_t size) {
  int savedError = -1;
  if (fzHarness_Quiet()) {
    static const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    savedError = dup(STDERR_FILENO);
    dup2(nothing, STDERR_FILENO);
  }
  platform::ee::SetExitHandler(fzHarness_ReturnFromFatal);
  const bool completed = fzHarness_Guarded(body, data, size);
  platform::ee::SetExitHandler(nullptr);
  if (savedError >= 0) {
    dup2(savedError, STDERR_FILENO);
    close(savedError);
  }
  return completed;
}
