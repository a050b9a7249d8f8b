// Plays a tone library's sequence: starts each timed note on a tone of the same library at the note's pitch
// and velocity, ends it after its length, and finishes once the sequence's length has passed and its notes
// have ended. Notes start on the mixer's 5 ms blocks.
#pragma once
#include "platform/iop/IOP_SoundBank.h"
#include "platform/iop/IOP_TonePlayer.h"

#include <cstdint>
#include <vector>

namespace platform::iop::sound {

class SoundSequencer {
 public:
  static constexpr int kNotes = 8;

  // Copies what it plays: the sequence and the tones its notes use.
  void Start(const Sequence& sequence, const std::vector<Tone>& tones);
  void Rewind();
  bool Finished() const { return m_finished; }

  // Adds `frames` samples at `pitch` (a rate factor on every note) times `gain` (16.16) into `out`.
  void Render(const SoundMemory& memory, const NoiseClocks& clocks, float pitch, std::int32_t gain, std::int32_t* out,
              int frames);

 private:
  struct Note {
    bool used = false;
    TonePlayer player;
    std::uint32_t end = 0;
    float pitch = 1.0f;
    std::int32_t gain = 0;
    std::uint32_t started = 0;
  };

  std::vector<SequenceEvent> m_events;
  std::vector<Tone> m_tones;  // by the events' tone index
  std::uint32_t m_length = 0;
  std::uint32_t m_frame = 0;
  std::size_t m_next = 0;
  bool m_finished = true;
  Note m_notes[kNotes];
};

}  // namespace platform::iop::sound
