// Builds ".tlb" tone libraries: tones from samples (encoded to ADPCM here) or noise, and sequences of timed
// notes on those tones.
#pragma once
#include "tools/sound/TL_AdpcmEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools::sound {

class ToneBankWriter {
 public:
  struct Note {
    double start;   // seconds from the sequence's start
    double length;  // seconds
    int tone;       // index of a tone of this library
    int note;       // MIDI note; the tone's root note plays at its own rate
    int velocity;   // 0..127
  };

  // Returns the tone's index.
  int AddTone(const std::string& name, const std::vector<std::int16_t>& samples, int sampleRate,
              const AdpcmLoop& loop = {}, int rootNote = 60);
  // A tone from ADPCM blocks as they are (tests build damaged ones this way).
  int AddEncodedTone(const std::string& name, const std::vector<std::uint8_t>& blocks, int sampleRate,
                     int rootNote = 60);
  int AddNoiseTone(const std::string& name, int clock);
  void AddSequence(const std::string& name, const std::vector<Note>& notes, double length);

  std::vector<std::uint8_t> Build() const;

 private:
  struct ToneEntry {
    std::string name;
    std::uint32_t offset;
    std::uint32_t bytes;
    std::uint32_t rate;
    std::uint16_t flags;
    std::uint8_t root;
  };
  struct SequenceEntry {
    std::string name;
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t length;
  };
  std::vector<ToneEntry> m_tones;
  std::vector<SequenceEntry> m_sequences;
  std::vector<std::uint8_t> m_events;
  std::uint32_t m_eventCount = 0;
  std::vector<std::uint8_t> m_samples;
};

// Little-endian writes into a byte vector, shared by the file writers.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value);
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value);
void PutName(std::vector<std::uint8_t>& out, std::size_t at, const std::string& name, std::size_t field);

}  // namespace tools::sound
