/*
 * Reads the launcher's settings from the command line, all or nothing. sceeDemoStart checks each
 * argument with DemoDiscValue and gathers the numbers in a local array, so the caller's variables
 * change only after the last one has passed. The first bad value is reported in a debug line and
 * ends the reading.
 */
#include "platform/ee/EE_DemoDisc.h"

#include "platform/ee/EE_Process.h"

#include <cstdio>

namespace {

// The program's name and the launcher's five values.
constexpr int kDemoDiscArguments = 6;
constexpr unsigned long kDemoDiscLargestValue = 65535;

// A decimal number 0 to 65535: digits only, at least one.
bool DemoDiscValue(const char* text, std::uint16_t& out) {
  if (text == nullptr || *text == 0) return false;
  unsigned long value = 0;
  for (const char* c = text; *c != 0; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(*c - '0');
    // Checked at each digit, so the value is at most 65535 before the next multiplication and
    // cannot overflow however long the text is.
    if (value > kDemoDiscLargestValue) return false;
  }
  out = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

int sceeDemoStart(int argc, char** argv, std::uint16_t* language, std::uint16_t* aspect, std::uint16_t* playMode,
                  std::uint16_t* inactivity, std::uint16_t* gamePlay) {
  if (argc < kDemoDiscArguments || argv == nullptr) return 0;
  std::uint16_t values[kDemoDiscArguments - 1] = {};
  for (int i = 1; i < kDemoDiscArguments; ++i) {
    if (DemoDiscValue(argv[i], values[i - 1])) continue;
    char line[160];
    std::snprintf(line, sizeof line,
                  "platform: demo-disc launcher value %d \"%.40s\" is not a decimal number 0 to 65535: none taken\n", i,
                  argv[i] != nullptr ? argv[i] : "");
    platform::ee::DebugOutput(line);
    return 0;
  }
  std::uint16_t* outputs[] = {language, aspect, playMode, inactivity, gamePlay};
  for (int i = 0; i < kDemoDiscArguments - 1; ++i) {
    // A null output is skipped, so a caller can leave out a setting.
    if (outputs[i] != nullptr) *outputs[i] = values[i];
  }
  return 1;
}

int sceeDemoEnd() {
  return 0;
}
