/*
 * Renders one voice's tone or sequence into a mono block, then spreads it over the dry and wet
 * sides of the bus. PlayTone or PlaySequence selects the player that Rewind, Finished and Mix use
 * from then on. Mix reads the values of the last Update afresh, so volumes and pitch may change
 * from block to block. FadingCopy duplicates the whole playing state, and the copy's next Mix
 * ramps to silence and is its last.
 */
#include "platform/iop/IOP_SoundVoice.h"

#include "platform/iop/IOP_SoundMixBus.h"
#include "platform/iop/IOP_SoundProtocol.h"

#include <cmath>

namespace platform::iop::sound {
namespace {

constexpr float kMaxMix = 2.0f;

float ClampMix(float mix) {
  // The negated test also catches NaN, which would pass a plain "mix <= 0" check and reach lround.
  if (!(mix > 0.0f)) return 0.0f;
  return mix > kMaxMix ? kMaxMix : mix;
}

// volume ÷ 16383 × mix, in 16.16.
std::int32_t Gain(int volume, float mix) {
  return static_cast<std::int32_t>(std::lround(volume * static_cast<double>(mix) * 65536.0 / kVolumeFull));
}

}  // namespace

int SoundVoice::SignedVolume(std::uint16_t volume) {
  int value = volume & kVolumeMask;
  // Example: 0x4000 becomes 16384 - 32768 = -16384, and 0x7FFF becomes -1.
  return (value & kVolumeSignBit) ? value - 0x8000 : value;
}

void SoundVoice::Update(std::uint16_t left, std::uint16_t right, float pitch, int key, float send, float dry) {
  m_left = left;
  m_right = right;
  m_pitch = pitch;
  m_key = key;
  m_send = ClampMix(send);
  m_dry = ClampMix(dry);
}

void SoundVoice::PlayTone(const Tone* tone) {
  m_sequence = false;
  m_tone.Start(tone);
  m_fading = m_fadeDone = false;
}

void SoundVoice::PlaySequence(const Sequence& sequence, const std::vector<Tone>& tones) {
  m_sequence = true;
  m_sequencer.Start(sequence, tones);
  m_fading = m_fadeDone = false;
}

void SoundVoice::Rewind() {
  if (m_sequence)
    m_sequencer.Rewind();
  else
    m_tone.Rewind();
}

bool SoundVoice::Finished() const {
  return m_sequence ? m_sequencer.Finished() : m_tone.Finished();
}

SoundVoice SoundVoice::FadingCopy() const {
  SoundVoice copy = *this;
  copy.hardware = -1;
  copy.m_fading = true;
  copy.m_fadeDone = false;
  return copy;
}

void SoundVoice::Mix(const SoundMemory& memory, const NoiseClocks& clocks, bool mono, MixBus& bus, int frames) {
  if (m_fadeDone) return;
  std::int32_t mixed[kBlockFrames] = {};
  if (m_sequence)
    m_sequencer.Render(memory, clocks, m_pitch, 65536, mixed, frames);
  else
    m_tone.Render(memory, m_tone.StepFor(m_pitch, clocks), 65536, mixed, frames);
  if (m_fading) {
    // The first frame keeps its full level and the last gets 1/frames of it, 1/240 in a block of
    // 240.
    for (int f = 0; f < frames; ++f) mixed[f] = mixed[f] * (frames - f) / frames;
    m_fadeDone = true;
  }
  int left = SignedVolume(m_left), right = SignedVolume(m_right);
  // Signed volumes are averaged, so 8000 and -8000 cancel to silence.
  if (mono) left = right = (left + right) / 2;
  const std::int32_t dryLeft = Gain(left, m_dry), dryRight = Gain(right, m_dry);
  const std::int32_t wetLeft = Gain(left, m_send), wetRight = Gain(right, m_send);
  for (int f = 0; f < frames; ++f) {
    const std::int64_t s = mixed[f];
    bus.dryLeft[f] += static_cast<std::int32_t>((s * dryLeft) >> 16);
    bus.dryRight[f] += static_cast<std::int32_t>((s * dryRight) >> 16);
    if (wetLeft | wetRight) {
      bus.wetLeft[f] += static_cast<std::int32_t>((s * wetLeft) >> 16);
      bus.wetRight[f] += static_cast<std::int32_t>((s * wetRight) >> 16);
    }
  }
}

}  // namespace platform::iop::sound
