// Builds ".ms" stream files: parts of 1 to 8 channels, each encoded to ADPCM on its own (a part starts
// from silence, so the driver can enter it from any other), linked into tunes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools::sound {

class MusicStreamWriter {
 public:
  MusicStreamWriter(int channels, int sampleRate) : m_channels(channels), m_rate(sampleRate) {}

  // `channels` holds one sample vector per channel (shorter ones are padded); returns the part's index.
  int AddPart(const std::vector<std::vector<std::int16_t>>& channels, int next);
  void AddTune(const std::string& name, int firstPart);

  std::vector<std::uint8_t> Build() const;

 private:
  struct PartEntry {
    std::uint32_t offset;
    std::uint32_t blocks;
    std::int32_t next;
  };
  int m_channels;
  int m_rate;
  std::vector<PartEntry> m_parts;
  std::vector<std::pair<std::string, int>> m_tunes;
  std::vector<std::uint8_t> m_data;
};

}  // namespace tools::sound
