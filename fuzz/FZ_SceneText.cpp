// Any bytes as a text scene stream file, read to a whole tree by the scene manager.
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SceneHarness.h"

#include <new>

namespace {

// Built in place so that a run that ends in a fatal error can still be taken down.
alignas(pkTextMemoryInputStream) unsigned char g_fzSceneTextStream[sizeof(pkTextMemoryInputStream)];
alignas(pkSerialiser) unsigned char g_fzSceneTextSerialiser[sizeof(pkSerialiser)];
pkSerialiser* g_fzSceneTextLive = nullptr;

void fzSceneText_Run(const std::uint8_t* data, std::size_t size) {
  auto* stream = new (g_fzSceneTextStream) pkTextMemoryInputStream(data, static_cast<int>(size), false);
  g_fzSceneTextLive = new (g_fzSceneTextSerialiser) pkSerialiser(*stream);
  fzLoadSceneTree(*g_fzSceneTextLive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzSceneTextLive = nullptr;
  fzRunSurvivingFatalErrors(fzSceneText_Run, data, size);
  if (g_fzSceneTextLive) {
    g_fzSceneTextLive->~pkSerialiser();
    reinterpret_cast<pkTextMemoryInputStream*>(g_fzSceneTextStream)->~pkTextMemoryInputStream();
  }
  return 0;
}
