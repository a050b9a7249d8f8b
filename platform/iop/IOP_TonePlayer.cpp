/*
 * Yields a tone's source samples one by one and resamples them to the mixer's rate. StepFor turns
 * a pitch into a 16.16 step; Render adds it to a running fraction and calls NextSample once for
 * each whole source sample passed. NextSample decodes another ADPCM block only when the last is
 * used up, so a block's end flag takes effect after its samples have been handed out.
 */
#include "platform/iop/IOP_TonePlayer.h"

#include "platform/iop/IOP_SoundMemory.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "platform/iop/IOP_ToneBankFormat.h"

#include <cmath>

namespace platform::iop::sound {
namespace {

constexpr std::uint32_t kMaxNoiseClock = 63;
constexpr float kMaxStep = 16.0f;
constexpr int kNoiseLevel = 16383;

}  // namespace

// Clock c runs the noise generator at (c + 1) / 64 of the mixer's rate.
std::uint32_t NoiseClocks::Hertz(std::uint32_t clock) {
  if (clock > kMaxNoiseClock) clock = kMaxNoiseClock;
  // Clock 50 at 48000 Hz gives 48000 * 51 / 64 = 38250 Hz.
  return static_cast<std::uint32_t>(kSampleRate) * (clock + 1) / (kMaxNoiseClock + 1);
}

void TonePlayer::Start(const Tone* tone) {
  *this = TonePlayer();
  if (tone == nullptr) return;
  m_tone = *tone;
  m_hasTone = true;
}

void TonePlayer::Rewind() {
  if (!m_hasTone) return;
  // Start clears the whole player before it reads its argument, so a pointer to m_tone itself
  // would restart an emptied tone.
  Tone tone = m_tone;
  Start(&tone);
}

std::uint32_t TonePlayer::StepFor(float pitch, const NoiseClocks& clocks) const {
  if (!(pitch > 0.0f)) return 0;  // 0, negative and NaN halt
  double rate = m_tone.sampleRate;
  if (m_tone.flags & kToneNoise) rate = NoiseClocks::Hertz(clocks.clock[(m_tone.flags & kToneNoiseClock1) ? 1 : 0]);
  double step = pitch * rate / kSampleRate;
  if (step > kMaxStep) step = kMaxStep;
  return static_cast<std::uint32_t>(std::lround(step * 65536.0));
}

int TonePlayer::NextSample(const SoundMemory& memory) {
  if (m_tone.flags & kToneNoise) {
    std::uint32_t bit = (m_noise ^ (m_noise >> 1)) & 1;
    // A 15-bit shift register fed by its two lowest bits. It must not start at 0, where it would
    // stay.
    m_noise = (m_noise >> 1) | (bit << 14);
    return (m_noise & 1) ? kNoiseLevel : -kNoiseLevel;
  }
  if (m_index == kAdpcmBlockSamples) {
    if (m_stopAfterBlock || m_finished) {
      m_finished = true;
      return 0;
    }
    const std::uint32_t blocks = m_tone.bytes / kAdpcmBlockBytes;
    const std::uint8_t* block = memory.At(m_tone.memory + m_block * kAdpcmBlockBytes);
    const std::uint8_t flags = block[1];
    // Noted before the end flag is looked at, so a block with both loop flags repeats itself.
    if (flags & kAdpcmLoopStart) m_loopBlock = m_block;
    AdpcmDecodeBlock(block, m_decoded, m_history);
    m_index = 0;
    if (flags & kAdpcmLoopEnd) {
      if (flags & kAdpcmLoopRepeat)
        m_block = m_loopBlock;
      else
        m_stopAfterBlock = true;
    } else if (m_block + 1 >= blocks) {
      m_stopAfterBlock = true;  // data ends without an end flag: the tone stops there
    } else {
      ++m_block;
    }
  }
  return m_decoded[m_index++];
}

void TonePlayer::Render(const SoundMemory& memory, std::uint32_t step, std::int32_t gain, std::int32_t* out,
                        int frames) {
  if (!m_hasTone || m_finished) return;
  for (int f = 0; f < frames; ++f) {
    m_fraction += step;
    while (m_fraction >= 65536) {
      m_fraction -= 65536;
      m_previous = m_current;
      m_current = NextSample(memory);
      // The rest of the output is left as it was, since this player only adds to it.
      if (m_finished) return;
    }
    // Halfway (fraction 32768) between 100 and 200 this gives 150. The product needs 64 bits: a
    // full-scale difference times the fraction overflows 32.
    const std::int64_t sample = m_previous + ((std::int64_t{m_current - m_previous} * m_fraction) >> 16);
    out[f] += static_cast<std::int32_t>((sample * gain) >> 16);
  }
}

}  // namespace platform::iop::sound
