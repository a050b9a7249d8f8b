// Writes a movie's program stream (".pss"): an MPEG-2 video elementary stream and 16-bit stereo sound
// interleaved in packs of exactly 2,048 bytes (each a pack header, one video or sound packet and padding),
// ended by the program end code. Sound packets carry four sub-stream bytes (0xA0 | channel first); the first
// one starts with the 40-byte sound header below. The video's sequence end code is appended when missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

class PssMux {
 public:
  static constexpr int c_packBytes = 2048;
  static constexpr int c_audioHeaderBytes = 40;
  static constexpr int c_sampleRate = 48000;

  // The sound header: "PSSA", then little-endian 32-bit words: sample rate, channels, bits per sample, the
  // sound's byte count; zeros to 40 bytes.
  static std::vector<std::uint8_t> AudioHeader(std::uint32_t soundBytes);
  // `seconds` of a sine tone of `hertz` at a quarter of full scale, both channels, little-endian.
  static std::vector<std::uint8_t> Tone(double seconds, double hertz);
  // Appends the sequence end code 00 00 01 B7 unless the video ends in it.
  static void CloseSequence(std::vector<std::uint8_t>& video);
  // The video packets of a program stream, demultiplexed to its end code (its sound skipped), appended to
  // `video`. False when the demultiplexer found bad data.
  static bool DemuxVideo(const std::uint8_t* pss, int size, std::vector<std::uint8_t>& video);
  static std::vector<std::uint8_t> Mux(const std::vector<std::uint8_t>& video, const std::vector<std::uint8_t>& sound,
                                       int channel);
};

}  // namespace tl
