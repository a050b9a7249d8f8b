// Any bytes as the input manager's symbol-map file, read the way the game reads it: as the text and as the
// binary "PeripheralSymbolMaps" block through SerialiseSymbolMaps, and as "/inputmap/ps2.tsm" and
// "/inputmap/ps2.bsm" through ReadSymbolMapFile, with the game's symbols.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/input/GM_InputManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_read[2] = {};

void fzPeripheralConfig_Serialise(const std::uint8_t* data, std::size_t size, bool binary) {
  std::unique_ptr<pkStream> stream;
  if (binary)
    stream = std::make_unique<pkBinaryMemoryInputStream>(data, static_cast<int>(size));
  else
    stream = std::make_unique<pkTextMemoryInputStream>(data, static_cast<int>(size), false);
  pkSerialiser serialiser(*stream);
  gmInputManager manager;
  if (manager.SerialiseSymbolMaps(serialiser) > 0) ++g_read[binary ? 1 : 0];
}

void fzPeripheralConfig_Text(const std::uint8_t* data, std::size_t size) {
  fzPeripheralConfig_Serialise(data, size, false);
}

void fzPeripheralConfig_Binary(const std::uint8_t* data, std::size_t size) {
  fzPeripheralConfig_Serialise(data, size, true);
}

void fzPeripheralConfig_File(gmInputManagerSymbolMapType type) {
  gmInputManager manager;
  manager.ReadSymbolMapFile(type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzPeripheralConfig_Text, data, size);
  fzRunSurvivingFatalErrors(fzPeripheralConfig_Binary, data, size);
  // One archive serves the input under both names; each form's read survives the other's fatal error.
  static const std::vector<std::string> names = {"inputmap/ps2.tsm", "inputmap/ps2.bsm"};
  fz::RunWithInput(names, data, size, [] { fzPeripheralConfig_File(gmInputManagerSymbolMapType_Text); });
  fz::RunWithInput(names, data, size, [] { fzPeripheralConfig_File(gmInputManagerSymbolMapType_Binary); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("symbol maps read: %d text, %d binary\n", g_read[0], g_read[1]);
}
