/*
 * Writes debug text to standard error and ends the process, with a flag that drops the text and a
 * hook that runs before the exit. Fail prints through DebugOutput and leaves through Exit, so
 * silencing hides its message but not the exit.
 */
#include "platform/ee/EE_Process.h"

#include "platform/ee/EE_Process_Testing.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::ee {

namespace {
bool g_debugOutputSilenced = false;
}

void SetDebugOutputSilenced(bool silenced) {
  g_debugOutputSilenced = silenced;
}

bool DebugOutputSilenced() {
  return g_debugOutputSilenced;
}

void DebugOutput(const char* text) {
  if (text == nullptr || g_debugOutputSilenced) return;
  std::size_t length = std::strlen(text);
  while (length > 0) {
    // A write may take only part of the text, so the loop goes on from the first unwritten byte.
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

namespace {
ExitHandler g_exitHandler = nullptr;
}

void SetExitHandler(ExitHandler handler) {
  g_exitHandler = handler;
}

void Exit(int status) {
  if (g_exitHandler) g_exitHandler(status);
  std::fflush(nullptr);
  std::_Exit(status);
}

void Fail(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // A longer message is cut to 1,023 characters.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  DebugOutput("platform: ");
  DebugOutput(buffer);
  DebugOutput("\n");
  Exit(1);
}

}  // namespace platform::ee
