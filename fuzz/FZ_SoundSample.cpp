// Any bytes as a sound cue's sample file: the source takes them as the loaded file, finds its samples, every
// sample is read, the source is cloned (the copy's samples read again), and a controller plays it through
// its end in every playback type.
#include "animation/ANX_AnimationSound.h"
#include "animation/ANX_AnimationSoundController.h"
#include "fuzz/support/FZ_Harness.h"

#include <cstring>
#include <memory>

namespace {

volatile int g_fzSoundSampleSum = 0;

// Every sample the source says it holds.
void fzSoundSample_Read(const anxAnimationSoundSource& source) {
  if (source.GetSampleData() == nullptr) return;
  int sum = 0;
  for (std::int64_t i = 0; i < source.GetSampleCount(); ++i) {
    std::int16_t sample;
    std::memcpy(&sample, source.GetSampleData() + 2 * i, sizeof sample);
    sum += sample;
  }
  g_fzSoundSampleSum = sum;
}

void fzSoundSample_Run(const std::uint8_t* data, std::size_t size) {
  anxAnimationSoundSource source;
  std::unique_ptr<char[]> buffer(new char[size + 1]);
  if (size > 0) std::memcpy(buffer.get(), data, size);
  source.TakeBuffer(std::move(buffer), static_cast<int>(size));
  fzSoundSample_Read(source);
  std::unique_ptr<anAnimationSource> copy(source.Clone());
  fzSoundSample_Read(static_cast<const anxAnimationSoundSource&>(*copy));
  for (int type = 0; type < 4; ++type) {
    anxAnimationSoundController controller(&source, nullptr);
    controller.SetPlaybackType(static_cast<anAnimationPlaybackType>(type));
    controller.SetPlaying(true);
    for (int step = 0; step < 8; ++step) controller.Update(0.3f * source.GetLength() + 0.01f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSoundSample_Run, data, size);
  return 0;
}
