// Any bytes as a peripheral configuration file, text or binary (the first byte chooses), read the way the
// input manager reads one: configurations until the stream is spent, with the game's symbols.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/input/IL_ConfigSymbolicMapping.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "fuzz/support/FZ_Harness.h"

#include <memory>
#include <vector>

namespace {

constexpr int kFzConfigLimit = 8;

ilConfigSymbolicMapping& fzPeripheralConfig_Symbols() {
  static ilConfigSymbolicMapping* symbols = [] {
    auto* s = new ilConfigSymbolicMapping;
    const char* const buttons[] = {"START", "SELECT", "L3", "R3"};
    const char* const axes[] = {"LEFT", "RIGHT", "UP", "DOWN", "CROSS", "L1", "LEFTX", "RIGHTY"};
    unsigned bit = 1;
    for (const char* name : buttons) s->ButtonSymbol(qorString(name), bit <<= 1);
    for (const char* name : axes) s->AxisSymbol(qorString(name), bit <<= 1);
    return s;
  }();
  return *symbols;
}

void fzPeripheralConfig_Run(const std::uint8_t* data, std::size_t size) {
  const bool binary = size > 0 && (data[0] & 1);
  const std::uint8_t* body = size > 0 ? data + 1 : data;
  const int length = size > 0 ? static_cast<int>(size - 1) : 0;
  std::unique_ptr<pkStream> stream;
  if (binary)
    stream = std::make_unique<pkBinaryMemoryInputStream>(body, length);
  else
    stream = std::make_unique<pkTextMemoryInputStream>(body, length, false);
  pkSerialiser serialiser(*stream);
  std::vector<ilPeripheralConfig> configs(kFzConfigLimit);
  for (ilPeripheralConfig& config : configs) {
    if (!serialiser.Good()) break;
    config.Serialise(serialiser, &fzPeripheralConfig_Symbols());
    if (config.Type() == ilPeripheralType_Unknown) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzPeripheralConfig_Run, data, size);
  return 0;
}
