// Plays one tone as a hardware voice does: walks its ADPCM blocks in sound memory (back to the loop start at
// a repeating end, silent after a plain one), or runs the noise generator at a noise clock's rate, and
// resamples to the mixer's rate with linear interpolation.
#pragma once
#include "platform/iop/IOP_Adpcm.h"
#include "platform/iop/IOP_SoundBank.h"

#include <cstdint>

namespace platform::iop::sound {

class SoundMemory;

// The two noise clocks: values 0 to 63 (larger ones count as 63) that pick the noise generator's rate.
struct NoiseClocks {
  std::uint32_t clock[2] = {50, 50};
  static std::uint32_t Hertz(std::uint32_t clock);
};

class TonePlayer {
 public:
  // Starts `tone` from its first block; without a tone the player is silent and never finishes.
  void Start(const Tone* tone);
  void Rewind();
  bool Finished() const { return m_finished; }
  bool Silent() const { return !m_hasTone; }
  const Tone& GetTone() const { return m_tone; }

  // The 16.16 step through the source for `pitch` (a rate factor: 1.0 plays at the tone's own rate, 0
  // halts), capped at 16 source samples per output frame.
  std::uint32_t StepFor(float pitch, const NoiseClocks& clocks) const;

  // Adds `frames` output samples, each times `gain` (16.16), into `out`.
  void Render(const SoundMemory& memory, std::uint32_t step, std::int32_t gain, std::int32_t* out, int frames);

 private:
  int NextSample(const SoundMemory& memory);

  Tone m_tone;
  bool m_hasTone = false;
  bool m_finished = false;
  bool m_stopAfterBlock = false;
  std::uint32_t m_block = 0;
  std::uint32_t m_loopBlock = 0;
  int m_index = kAdpcmBlockSamples;
  std::int16_t m_decoded[kAdpcmBlockSamples] = {};
  AdpcmHistory m_history;
  int m_previous = 0;
  int m_current = 0;
  std::uint32_t m_fraction = 0;
  std::uint32_t m_noise = 1;
};

}  // namespace platform::iop::sound
