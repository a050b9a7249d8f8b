// Any bytes as a peripheral configuration file, text or binary (the first byte chooses), read the way the
// input manager reads one: configurations until the stream is spent, with the game's symbols.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/input/IL_ConfigSymbolicMapping.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "fuzz/support/FZ_Harness.h"

#include <new>

namespace {

constexpr int kFzConfigLimit = 8;

alignas(pkBinaryMemoryInputStream) unsigned char g_fzConfigBinaryStream[sizeof(pkBinaryMemoryInputStream)];
alignas(pkTextMemoryInputStream) unsigned char g_fzConfigTextStream[sizeof(pkTextMemoryInputStream)];
alignas(pkSerialiser) unsigned char g_fzConfigSerialiser[sizeof(pkSerialiser)];
pkStream* g_fzConfigStream = nullptr;
pkSerialiser* g_fzConfigLive = nullptr;
ilPeripheralConfig* g_fzConfigs = nullptr;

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
  if (binary)
    g_fzConfigStream = new (g_fzConfigBinaryStream) pkBinaryMemoryInputStream(body, length);
  else
    g_fzConfigStream = new (g_fzConfigTextStream) pkTextMemoryInputStream(body, length, false);
  g_fzConfigLive = new (g_fzConfigSerialiser) pkSerialiser(*g_fzConfigStream);
  for (int i = 0; i < kFzConfigLimit && g_fzConfigLive->Good(); ++i) {
    g_fzConfigs[i].Serialise(*g_fzConfigLive, &fzPeripheralConfig_Symbols());
    if (g_fzConfigs[i].Type() == ilPeripheralType_Unknown) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzConfigStream = nullptr;
  g_fzConfigLive = nullptr;
  g_fzConfigs = new ilPeripheralConfig[kFzConfigLimit];
  fzRunSurvivingFatalErrors(fzPeripheralConfig_Run, data, size);
  if (g_fzConfigLive) g_fzConfigLive->~pkSerialiser();
  if (g_fzConfigStream) g_fzConfigStream->~pkStream();
  delete[] g_fzConfigs;
  return 0;
}
