// Builds a sound driver status buffer as the driver lays it out, for tests and fuzz seeds.
#pragma once
#include "sound/library/ps2/AU_DriverFormat_PS2.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The status as separate lists, which Bytes lays end to end. The defaults make a well-formed
// status with empty lists; a test can change the end marker to make a bad one.
struct tsSoundStatus {
  std::uint32_t times[3] = {1000, 2000, 300};
  std::array<std::uint32_t, auDriverFormat::kStatusCounterCount> counters{};
  std::uint32_t pendingLoads = 0;
  std::vector<std::uint32_t> owners;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  std::vector<std::uint32_t> sequencers;
  std::vector<std::array<std::uint32_t, 3>> managed;
  std::vector<std::array<std::uint32_t, 3>> stealable;
  std::uint32_t endMarker = auDriverFormat::kStatusEndMarker;

  std::string Bytes() const {
    std::vector<std::uint32_t> words(times, times + 3);
    words.insert(words.end(), counters.begin(), counters.end());
    words.push_back(pendingLoads);
    // Each list is led by its number of entries, and an empty one still writes its 0, or the later
    // lists would be read from the wrong place.
    words.push_back(static_cast<std::uint32_t>(owners.size()));
    words.insert(words.end(), owners.begin(), owners.end());
    // Counts pairs and not words: two pairs write 2 and then four words. The records of three
    // below are counted the same way.
    words.push_back(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& pair : pairs) words.insert(words.end(), {pair.first, pair.second});
    words.push_back(static_cast<std::uint32_t>(sequencers.size()));
    words.insert(words.end(), sequencers.begin(), sequencers.end());
    for (const auto* list : {&managed, &stealable}) {
      words.push_back(static_cast<std::uint32_t>(list->size()));
      for (const auto& record : *list) words.insert(words.end(), record.begin(), record.end());
    }
    words.push_back(endMarker);
    std::string bytes;
    // Lowest byte first, whatever the host's own order: 1000 is 0x3E8 and becomes E8 03 00 00.
    for (std::uint32_t word : words)
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
    return bytes;
  }
};
