// Any bytes as a text serialiser file, with and without line-end translation.
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserWalk.h"

namespace {

void fzSerialiserText_Run(const std::uint8_t* data, std::size_t size) {
  const bool translate = size > 0 && (data[0] & 1);
  pkTextMemoryInputStream stream(data, static_cast<int>(size), translate);
  pkSerialiser serialiser(stream);
  fzWalkSerialiser(serialiser);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSerialiserText_Run, data, size);
  return 0;
}
