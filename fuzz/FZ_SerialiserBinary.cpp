// Any bytes as a binary serialiser file ("PAKL" first, or the fatal error).
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserWalk.h"

#include <new>

namespace {

// Built in place so that a run that ends in a fatal error can still be taken down.
alignas(pkBinaryMemoryInputStream) unsigned char g_fzBinaryStream[sizeof(pkBinaryMemoryInputStream)];
alignas(pkSerialiser) unsigned char g_fzBinarySerialiser[sizeof(pkSerialiser)];
pkBinaryMemoryInputStream* g_fzBinaryStreamLive = nullptr;
pkSerialiser* g_fzBinaryLive = nullptr;

void fzSerialiserBinary_Run(const std::uint8_t* data, std::size_t size) {
  g_fzBinaryStreamLive = new (g_fzBinaryStream) pkBinaryMemoryInputStream(data, static_cast<int>(size));
  // Its members are whole before the constructor checks "PAKL", so even that fatal error leaves it to destroy.
  g_fzBinaryLive = reinterpret_cast<pkSerialiser*>(g_fzBinarySerialiser);
  new (g_fzBinarySerialiser) pkSerialiser(*g_fzBinaryStreamLive);
  fzWalkSerialiser(*g_fzBinaryLive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzBinaryStreamLive = nullptr;
  g_fzBinaryLive = nullptr;
  fzRunSurvivingFatalErrors(fzSerialiserBinary_Run, data, size);
  if (g_fzBinaryLive) g_fzBinaryLive->~pkSerialiser();
  if (g_fzBinaryStreamLive) g_fzBinaryStreamLive->~pkBinaryMemoryInputStream();
  return 0;
}
