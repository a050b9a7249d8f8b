// A tone library the sound driver loaded from a ".tlb" file: its tones, whose ADPCM data it copied into
// sound memory, and its sequences of timed notes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::iop::sound {

class SoundMemory;

struct Tone {
  std::string name;
  std::uint32_t memory = 0;  // offset in sound memory
  std::uint32_t bytes = 0;   // 0 for a noise tone
  int sampleRate = 0;
  std::uint16_t flags = 0;
  int rootNote = 60;
};

struct SequenceEvent {
  std::uint32_t start;
  std::uint32_t length;
  std::uint16_t tone;
  std::uint8_t note;
  std::uint8_t velocity;
};

struct Sequence {
  std::string name;
  std::vector<SequenceEvent> events;  // in start order
  std::uint32_t length = 0;
};

class SoundBank {
 public:
  // Reads the library file `name` from its bytes: anything damaged is a fault naming the file, the offset
  // and the check. The tones' data goes into `memory`; no room there is a fault too. Loading again first
  // unloads.
  void Load(const std::string& name, const std::uint8_t* data, std::size_t size, SoundMemory& memory);
  void Unload(SoundMemory& memory);

  bool Loaded() const { return m_loaded; }
  const std::string& Name() const { return m_name; }
  const std::vector<Tone>& Tones() const { return m_tones; }
  const std::vector<Sequence>& Sequences() const { return m_sequences; }
  const Tone* FindTone(const std::string& name) const;
  const Sequence* FindSequence(const std::string& name) const;

 private:
  bool m_loaded = false;
  std::string m_name;
  std::vector<Tone> m_tones;
  std::vector<Sequence> m_sequences;
};

}  // namespace platform::iop::sound
