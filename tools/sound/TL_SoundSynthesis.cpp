/*
 * Computes sounds sample by sample as 16-bit values. Synthesize forms a raw value from the noise
 * generator or from Wave at each frequency, then scales it by the volume and by Envelope at that
 * moment.
 */
#include "tools/sound/TL_SoundSynthesis.h"

#include <cmath>

namespace tools::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStepThumpHz = 80.0;
constexpr double kStepDecayPerSecond = 40.0;

double Wave(const std::string& wave, double phase) {
  const double cycle = phase - std::floor(phase);
  if (wave == "square") return cycle < 0.5 ? 1.0 : -1.0;
  if (wave == "saw") return 2.0 * cycle - 1.0;
  if (wave == "triangle") return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
  return std::sin(2.0 * kPi * cycle);
}

double Envelope(const Synthesis& s, double t) {
  if (s.attack > 0.0 && t < s.attack) return t / s.attack;
  t -= s.attack;
  double level = s.sustain;
  if (s.decay > 0.0 && t < s.decay) level = 1.0 - (1.0 - s.sustain) * t / s.decay;
  // `t` now counts from the attack's end, so this is the time left in the whole sound. With
  // release 0.2 and 0.1 s left, the level is halved.
  const double untilEnd = s.seconds - s.attack - t;
  if (s.release > 0.0 && untilEnd < s.release) level *= untilEnd > 0.0 ? untilEnd / s.release : 0.0;
  return level;
}

}  // namespace

double NoteFrequency(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

std::vector<std::int16_t> Synthesize(const Synthesis& s) {
  const std::size_t count = static_cast<std::size_t>(std::lround(s.seconds * s.sampleRate));
  std::vector<std::int16_t> out(count);
  // The fixed seed makes every run yield identical noise.
  std::uint32_t noise = 0x1234567;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / s.sampleRate;
    double value = 0.0;
    if (s.wave == "noise" || s.wave == "step") {
      noise = noise * 1664525u + 1013904223u;
      value = static_cast<double>(static_cast<std::int32_t>(noise)) / 2147483648.0;
      if (s.wave == "step")
        value = (0.6 * value + 0.8 * std::sin(2.0 * kPi * kStepThumpHz * t)) * std::exp(-kStepDecayPerSecond * t);
    } else {
      for (double f : s.frequencies) value += Wave(s.wave, f * t);
      // Averaging keeps a chord within -1 to 1.
      if (!s.frequencies.empty()) value /= static_cast<double>(s.frequencies.size());
    }
    value *= s.volume * Envelope(s, t);
    // The step's mix can exceed 1, so the result is clamped rather than left to wrap.
    const long sample = std::lround(value * 32767.0);
    out[i] = static_cast<std::int16_t>(sample > 32767 ? 32767 : sample < -32768 ? -32768 : sample);
  }
  return out;
}

}  // namespace tools::sound
