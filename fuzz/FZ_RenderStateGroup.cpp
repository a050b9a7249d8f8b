// Any bytes as one "RenderStateGroup" block, text or binary (the first byte's low bit chooses the form); a
// group read keeps no bit beyond its six fields.
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/device/GX_RenderStatePackedGroup.h"

#include <cstdlib>

namespace {

fzSerialiserInPlace g_fzRenderStateGroupInput;

void fzRenderStateGroup_Run(const std::uint8_t* data, std::size_t size) {
  pkSerialiser& s = g_fzRenderStateGroupInput.Open(data, size);
  gxRenderStatePackedGroup group;
  group.Serialise(s);
  if (!s.Good()) return;
  // Every field keeps only its own bits: the word has nothing above the cull mode.
  if ((group.GetWord() >> 20) != 0) std::abort();
}

void fzRenderStateGroup_Guarded(const std::uint8_t* data, std::size_t size) {
  g_fzRenderStateGroupInput.Clear();
  fzRenderStateGroup_Run(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool completed = fzRunSurvivingFatalErrors(fzRenderStateGroup_Guarded, data, size);
  (void)completed;
  g_fzRenderStateGroupInput.Close();
  return 0;
}
