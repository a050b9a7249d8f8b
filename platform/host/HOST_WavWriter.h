// Writes 16-bit stereo PCM into a RIFF WAVE file. The header's sizes are brought up to date after every
// append, so the file is whole however the program ends.
#pragma once
#include <cstdint>

namespace platform::host {

class WavWriter {
 public:
  static constexpr int kHeaderBytes = 44;

  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (or truncates) the file; false, after a line on standard error, when it cannot.
  bool Open(const char* path, int sampleRate);
  // Appends `frameCount` interleaved left/right frames.
  bool Append(const std::int16_t* frames, int frameCount);
  void Close();
  bool IsOpen() const { return m_descriptor >= 0; }
  std::uint32_t DataBytes() const { return m_dataBytes; }

 private:
  bool WriteSizes();

  int m_descriptor = -1;
  std::uint32_t m_dataBytes = 0;
};

}  // namespace platform::host
