/*
 * Walks the events in order with one cursor and renders up to eight notes at once into the
 * caller's buffer. Times are counted in frames from the last Rewind. The cursor stops at the first
 * event not yet due, so events must be sorted by start.
 */
#include "platform/iop/IOP_SoundSequencer.h"

#include <cmath>

namespace platform::iop::sound {

void SoundSequencer::Start(const Sequence& sequence, const std::vector<Tone>& tones) {
  m_events = sequence.events;
  m_tones = tones;
  m_length = sequence.length;
  Rewind();
}

void SoundSequencer::Rewind() {
  m_frame = 0;
  m_next = 0;
  m_finished = false;
  for (Note& note : m_notes) note = Note();
}

void SoundSequencer::Render(const SoundMemory& memory, const NoiseClocks& clocks, float pitch, std::int32_t gain,
                            std::int32_t* out, int frames) {
  if (m_finished) return;
  const std::uint32_t blockEnd = m_frame + static_cast<std::uint32_t>(frames);
  while (m_next < m_events.size() && m_events[m_next].start < blockEnd) {
    const SequenceEvent& event = m_events[m_next++];
    if (event.tone >= m_tones.size()) continue;
    // A free note, else the one that started first.
    Note* slot = &m_notes[0];
    for (Note& note : m_notes) {
      if (!note.used) {
        slot = &note;
        break;
      }
      if (note.started < slot->started) slot = &note;
    }
    const Tone& tone = m_tones[event.tone];
    slot->used = true;
    slot->player.Start(&tone);
    slot->end = event.start + event.length;
    slot->started = event.start;
    // Twelve semitones double the rate: note 72 on root 60 gives 2.0. Velocity 127 becomes 65536,
    // or 1.0 in 16.16, and 64 becomes 33026.
    slot->pitch = static_cast<float>(std::exp2((event.note - tone.rootNote) / 12.0));
    slot->gain = event.velocity * 65536 / 127;
  }
  for (Note& note : m_notes) {
    if (!note.used) continue;
    const std::int32_t noteGain = static_cast<std::int32_t>((std::int64_t{gain} * note.gain) >> 16);
    note.player.Render(memory, note.player.StepFor(pitch * note.pitch, clocks), noteGain, out, frames);
    // Tested after rendering, so a note sounds to the end of the block its length runs out in.
    if (note.player.Finished() || note.end <= blockEnd) note.used = false;
  }
  m_frame = blockEnd;
  if (m_frame >= m_length && m_next >= m_events.size()) {
    bool sounding = false;
    for (const Note& note : m_notes) sounding = sounding || note.used;
    m_finished = !sounding;
  }
}

}  // namespace platform::iop::sound
