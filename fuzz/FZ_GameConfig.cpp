// Starts the game configuration from the input, read as the text (".tmd") and as the binary (".bmd")
// dictionary, then reads the program's 49 entries by label as their readers do, and every entry of the
// file with its own type's getter.
#include "files/data/DB_Data.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/UT_GameConfig.h"
#include "tests/support/TS_GameConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_started[2] = {};

// The configuration goes however the reads end, before the harness puts the dictionaries back.
struct fzGameConfigShutdown {
  ~fzGameConfigShutdown() {
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
  }
};

void fzGameConfigRead(const char* name, int form) {
  fzGameConfigShutdown shutdown;
  utGameConfig::Startup(name);
  ++g_started[form];
  for (int i = 0; i < utGameConfig::GetEntryCount(); ++i) {
    // The entry's own type; other types are refused by the getters.
    switch (utGameConfig::GetEntryType(i)) {
      case dbDataType_Bool:
        utGameConfig::GetBoolean(i);
        break;
      case dbDataType_Long:
        utGameConfig::GetInteger(i);
        break;
      case dbDataType_Enum:
        utGameConfig::GetEnum(i);
        break;
      case dbDataType_Float:
        utGameConfig::GetFloat(i);
        break;
      case dbDataType_String:
        utGameConfig::GetString(i);
        break;
      default:
        break;
    }
  }
  for (const ts::GameConfigEntry& entry : ts::SampleGameConfig()) {
    const int index = utGameConfig::GetIndexForLabel(entry.label.c_str());
    if (entry.type == "Bool") {
      utGameConfig::GetBoolean(index);
    } else if (entry.type == "Integer") {
      utGameConfig::GetInteger(index);
    } else if (entry.type == "Enum") {
      utGameConfig::GetEnum(index);
    } else if (entry.type == "Float") {
      utGameConfig::GetFloat(index);
    } else {
      utGameConfig::GetString(index);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One archive serves the input under both names; each form's load survives the other's fatal error.
  static const std::vector<std::string> names = {"configs/0_defs.tmd", "configs/0_defs.bmd"};
  fz::RunWithInput(names, data, size, [] { fzGameConfigRead("/configs/0_defs.tmd", 0); });
  fz::RunWithInput(names, data, size, [] { fzGameConfigRead("/configs/0_defs.bmd", 1); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("configurations started: %d text, %d binary\n", g_started[0], g_started[1]);
}
