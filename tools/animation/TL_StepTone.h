// The walker's footstep sound "Anim/Step.wav": a short falling tone as a 16-bit mono wave file at 44.1 kHz,
// made here so that the disc needs no recorded sound. Header-only and free of the engine libraries.
#pragma once
#include "animation/ANX_SoundSampleFormat.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tl {

// `seconds` of a tone that falls from 220 Hz to 110 Hz and fades out.
inline std::string StepTone(float seconds = 0.2f) {
  namespace format = anxSoundSampleFormat;
  const int samples = static_cast<int>(seconds * format::kSampleRate);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples * format::kBytesPerSample);
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFFu);
  };
  auto u16 = [&](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFFu);
  };
  out += "RIFF";
  u32(format::kHeaderSize - 8 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(format::kSampleRate);
  u32(format::kSampleRate * format::kBytesPerSample);
  u16(format::kBytesPerSample);
  u16(16);
  out.append(format::kDataTag, sizeof format::kDataTag);
  u32(dataBytes);
  double phase = 0.0;
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    phase += 2.0 * 3.14159265358979 * (220.0 - 110.0 * t) / format::kSampleRate;
    const double value = 12000.0 * (1.0 - t) * std::sin(phase);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
  return out;
}

}  // namespace tl
