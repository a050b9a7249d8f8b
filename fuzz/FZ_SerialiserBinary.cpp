// Any bytes as a binary serialiser file ("PAKL" first, or the fatal error).
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserWalk.h"

namespace {

void fzSerialiserBinary_Run(const std::uint8_t* data, std::size_t size) {
  pkBinaryMemoryInputStream stream(data, static_cast<int>(size));
  pkSerialiser serialiser(stream);
  fzWalkSerialiser(serialiser);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSerialiserBinary_Run, data, size);
  return 0;
}
