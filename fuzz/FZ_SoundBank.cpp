// Any bytes as a tone library (".tlb"): read by the sound driver's checked reader, then every tone and
// sequence it holds played for a few blocks at a pitch the first byte picks.
#include "fuzz/FZ_SoundHarness.h"
#include "platform/iop/IOP_SoundDriver_Testing.h"

namespace {

void fzSoundBank_Run(const std::uint8_t* data, std::size_t size) {
  platform::iop::ResetIop();
  const float pitch = size > 0 ? 0.25f * (data[0] % 17) : 1.0f;
  if (platform::iop::sound::LoadSoundBankFromBytes("fuzz.tlb", data, size))
    platform::iop::sound::PlaySoundBankTones(8, pitch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSoundBank_Run, data, size);
  return 0;
}
