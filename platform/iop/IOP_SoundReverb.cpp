/*
 * Runs the reverb send through ring buffers and adds the result, scaled by the return level, to
 * the caller's output. The preset picks the path: four parallel combs followed by two all-passes
 * in series for each channel, or one delay line a side. Build sizes and zeroes the lines for the
 * current preset, so it must run after a change of preset or delay and before Process. Gains are
 * 1.15 fixed point, applied as a 64-bit product shifted right by 15.
 */
#include "platform/iop/IOP_SoundReverb.h"

#include "platform/iop/IOP_SoundProtocol.h"

#include <cmath>

namespace platform::iop::sound {
namespace {

enum class Kind { kOff, kReverb, kEcho, kDelay };

struct Preset {
  const char* name;
  Kind kind;
  float combMs[SoundReverb::kCombs];
  float combFeedback;
  float allPassMs[SoundReverb::kAllPasses];
};

// The ten presets, in the order of the game's preset table. Longer combs with more feedback ring longer.
const Preset kPresets[] = {
    {"Off", Kind::kOff, {}, 0.0f, {}},
    {"Room", Kind::kReverb, {23.3f, 25.9f, 28.4f, 30.5f}, 0.70f, {5.0f, 1.7f}},
    {"Studio A", Kind::kReverb, {25.0f, 27.1f, 29.3f, 31.7f}, 0.74f, {5.0f, 1.7f}},
    {"Studio B", Kind::kReverb, {27.2f, 30.1f, 33.3f, 36.0f}, 0.78f, {5.5f, 1.9f}},
    {"Studio C", Kind::kReverb, {29.0f, 32.3f, 35.9f, 39.1f}, 0.81f, {6.0f, 2.1f}},
    {"Hall", Kind::kReverb, {31.1f, 35.5f, 39.7f, 43.3f}, 0.87f, {6.5f, 2.3f}},
    {"Space", Kind::kReverb, {45.0f, 51.3f, 57.1f, 63.7f}, 0.92f, {7.5f, 2.9f}},
    {"Echo", Kind::kEcho, {}, 0.0f, {}},
    {"Delay", Kind::kDelay, {}, 0.0f, {}},
    {"Pipe", Kind::kReverb, {8.1f, 9.6f, 11.2f, 12.7f}, 0.85f, {2.0f, 0.9f}},
};
constexpr int kPresetCount = sizeof kPresets / sizeof kPresets[0];

constexpr float kAllPassGain = 0.5f;
constexpr float kMaxDelaySeconds = 0.5f;
constexpr float kMinDelaySeconds = 0.01f;
constexpr float kMaxFeedback = 0.95f;
constexpr std::size_t kRightSpread = 23;  // samples: the right channel's lines are longer, for width

// 1.0 becomes 32768, so unity gain passes samples unchanged; 0.70 becomes 22938.
std::int32_t Q15(float value) {
  return static_cast<std::int32_t>(std::lround(value * 32768.0f));
}

// The added sample keeps a line in use from being empty, since the readers index it before they
// test for its end. 23.3 ms is 1118.4 samples at 48 kHz, so the left comb gets 1119 and the right
// 1142.
std::size_t Samples(float ms) {
  return static_cast<std::size_t>(ms * kSampleRate / 1000.0f) + 1;
}

}  // namespace

SoundReverb::SoundReverb() {
  Build();
}

bool SoundReverb::Select(const std::string& name) {
  for (int i = 0; i < kPresetCount; ++i) {
    if (name != kPresets[i].name) continue;
    // Selecting the current preset again leaves its lines alone, so a ringing tail isn't cut.
    if (i != m_preset) {
      m_preset = i;
      Build();
    }
    return true;
  }
  return false;
}

const std::string& SoundReverb::Selected() const {
  // Listed by hand from the table: a preset added there needs its name here too. The array is
  // static, so the returned reference outlives the object.
  static const std::string names[kPresetCount] = {
      kPresets[0].name, kPresets[1].name, kPresets[2].name, kPresets[3].name, kPresets[4].name,
      kPresets[5].name, kPresets[6].name, kPresets[7].name, kPresets[8].name, kPresets[9].name};
  return names[m_preset];
}

void SoundReverb::SetReturnLevel(float level) {
  // Written as a negated test so that NaN also becomes 0.
  if (!(level > 0.0f)) level = 0.0f;
  if (level > 1.0f) level = 1.0f;
  m_returnLevel = Q15(level);
}

void SoundReverb::SetDelay(float delay) {
  if (!(delay > 0.0f)) delay = 0.0f;
  if (delay > 1.0f) delay = 1.0f;
  // Build zeroes the lines, so an unchanged delay must not reach it. A delay of 0.5 gives 250 ms,
  // which is 12001 samples a side.
  if (delay != m_delay) {
    m_delay = delay;
    Build();
  }
}

void SoundReverb::SetFeedback(float feedback) {
  if (!(feedback > 0.0f)) feedback = 0.0f;
  m_feedback = feedback > kMaxFeedback ? kMaxFeedback : feedback;
}

void SoundReverb::Clear() {
  m_preset = 0;
  m_returnLevel = 0;
  m_delay = m_feedback = 0.0f;
  Build();
}

void SoundReverb::Build() {
  const Preset& preset = kPresets[m_preset];
  for (int c = 0; c < 2; ++c) {
    const std::size_t spread = c == 0 ? 0 : kRightSpread;
    for (int i = 0; i < kCombs; ++i) {
      // Lines the preset doesn't use get length 0, and indexing one would run out of range, so the
      // tests of the kind here and in Process must agree.
      m_combs[c][i].samples.assign(preset.kind == Kind::kReverb ? Samples(preset.combMs[i]) + spread : 0, 0);
      m_combs[c][i].at = 0;
    }
    for (int i = 0; i < kAllPasses; ++i) {
      m_allPasses[c][i].samples.assign(preset.kind == Kind::kReverb ? Samples(preset.allPassMs[i]) + spread : 0, 0);
      m_allPasses[c][i].at = 0;
    }
    float seconds = m_delay * kMaxDelaySeconds;
    if (seconds < kMinDelaySeconds) seconds = kMinDelaySeconds;
    const bool delayLine = preset.kind == Kind::kEcho || preset.kind == Kind::kDelay;
    m_delays[c].samples.assign(delayLine ? Samples(seconds * 1000.0f) : 0, 0);
    m_delays[c].at = 0;
  }
}

std::int32_t SoundReverb::ProcessChannel(int channel, std::int32_t in) {
  const Preset& preset = kPresets[m_preset];
  const std::int32_t feedback = Q15(preset.combFeedback);
  std::int64_t sum = 0;
  // Quartered because the four comb outputs are added together below.
  const std::int32_t x = in / kCombs;
  for (Line& comb : m_combs[channel]) {
    const std::int32_t y = comb.samples[comb.at];
    comb.samples[comb.at] = x + static_cast<std::int32_t>((std::int64_t{y} * feedback) >> 15);
    if (++comb.at == comb.samples.size()) comb.at = 0;
    sum += y;
  }
  std::int32_t out = static_cast<std::int32_t>(sum);
  const std::int32_t g = Q15(kAllPassGain);
  for (Line& pass : m_allPasses[channel]) {
    const std::int32_t buffered = pass.samples[pass.at];
    const std::int32_t y = buffered - static_cast<std::int32_t>((std::int64_t{out} * g) >> 15);
    pass.samples[pass.at] = out + static_cast<std::int32_t>((std::int64_t{y} * g) >> 15);
    if (++pass.at == pass.samples.size()) pass.at = 0;
    out = y;
  }
  return out;
}

void SoundReverb::Process(const std::int32_t* sendLeft, const std::int32_t* sendRight, std::int32_t* outLeft,
                          std::int32_t* outRight, int frames) {
  const Preset& preset = kPresets[m_preset];
  // The lines stand still on this path, so at return level 0 a tail is held and goes on when the
  // level rises.
  if (preset.kind == Kind::kOff || m_returnLevel == 0) return;
  const std::int32_t feedback = Q15(m_feedback);
  for (int f = 0; f < frames; ++f) {
    std::int32_t left, right;
    if (preset.kind == Kind::kReverb) {
      left = ProcessChannel(0, sendLeft[f]);
      right = ProcessChannel(1, sendRight[f]);
    } else {
      Line& l = m_delays[0];
      Line& r = m_delays[1];
      left = l.samples[l.at];
      right = r.samples[r.at];
      // "Echo" feeds each side back into itself; "Delay" bounces between the sides.
      const std::int32_t backLeft = preset.kind == Kind::kEcho ? left : right;
      // With "Delay", a click sent on the left only returns on the left after one delay, on the
      // right after two and on the left again after three, losing level by the feedback at each
      // bounce.
      const std::int32_t backRight = preset.kind == Kind::kEcho ? right : left;
      l.samples[l.at] = sendLeft[f] + static_cast<std::int32_t>((std::int64_t{backLeft} * feedback) >> 15);
      r.samples[r.at] = sendRight[f] + static_cast<std::int32_t>((std::int64_t{backRight} * feedback) >> 15);
      if (++l.at == l.samples.size()) l.at = 0;
      if (++r.at == r.samples.size()) r.at = 0;
    }
    outLeft[f] += static_cast<std::int32_t>((std::int64_t{left} * m_returnLevel) >> 15);
    outRight[f] += static_cast<std::int32_t>((std::int64_t{right} * m_returnLevel) >> 15);
  }
}

}  // namespace platform::iop::sound
