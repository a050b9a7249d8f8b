// Any bytes as a text serialiser file, with and without line-end translation.
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserWalk.h"

#include <new>

namespace {

// Built in place so that a run that ends in a fatal error can still be taken down.
alignas(pkTextMemoryInputStream) unsigned char g_fzTextStream[sizeof(pkTextMemoryInputStream)];
alignas(pkSerialiser) unsigned char g_fzTextSerialiser[sizeof(pkSerialiser)];
pkSerialiser* g_fzTextLive = nullptr;

void fzSerialiserText_Run(const std::uint8_t* data, std::size_t size) {
  const bool translate = size > 0 && (data[0] & 1);
  auto* stream = new (g_fzTextStream) pkTextMemoryInputStream(data, static_cast<int>(size), translate);
  g_fzTextLive = new (g_fzTextSerialiser) pkSerialiser(*stream);
  fzWalkSerialiser(*g_fzTextLive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzTextLive = nullptr;
  fzRunSurvivingFatalErrors(fzSerialiserText_Run, data, size);
  if (g_fzTextLive) {
    g_fzTextLive->~pkSerialiser();
    reinterpret_cast<pkTextMemoryInputStream*>(g_fzTextStream)->~pkTextMemoryInputStream();
  }
  return 0;
}
