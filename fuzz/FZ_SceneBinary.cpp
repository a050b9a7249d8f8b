// Any bytes as a binary scene stream file ("PAKL" first, or the fatal error), read to a whole tree by the
// scene manager.
#include "files/PK_BinaryMemoryInputStream.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"

#include <new>

namespace {

// Built in place so that a run that ends in a fatal error can still be taken down.
alignas(pkBinaryMemoryInputStream) unsigned char g_fzSceneBinaryStream[sizeof(pkBinaryMemoryInputStream)];
alignas(pkSerialiser) unsigned char g_fzSceneBinarySerialiser[sizeof(pkSerialiser)];
pkBinaryMemoryInputStream* g_fzSceneBinaryStreamLive = nullptr;
pkSerialiser* g_fzSceneBinaryLive = nullptr;

void fzSceneBinary_Run(const std::uint8_t* data, std::size_t size) {
  g_fzSceneBinaryStreamLive = new (g_fzSceneBinaryStream) pkBinaryMemoryInputStream(data, static_cast<int>(size));
  // A fatal error in the constructor ("PAKL" missing) unwinds its members itself: only a serialiser that was
  // made is left to destroy.
  g_fzSceneBinaryLive = new (g_fzSceneBinarySerialiser) pkSerialiser(*g_fzSceneBinaryStreamLive);
  fzLoadSceneTree(*g_fzSceneBinaryLive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzSceneBinaryStreamLive = nullptr;
  g_fzSceneBinaryLive = nullptr;
  fzRunSceneBody(fzSceneBinary_Run, data, size);
  if (g_fzSceneBinaryLive) g_fzSceneBinaryLive->~pkSerialiser();
  if (g_fzSceneBinaryStreamLive) g_fzSceneBinaryStreamLive->~pkBinaryMemoryInputStream();
  return 0;
}
