/*
 * Gathers tones and note sequences and packs them into one library image. Sample blocks and event
 * records each grow in one shared byte vector, while the tone and sequence entries remember their
 * place in it. Events refer to tones by the index the Add methods return, so a tone is added
 * before the sequence that plays it. Build then computes the table positions and copies everything
 * into a zeroed buffer.
 */
#include "tools/sound/TL_ToneBankWriter.h"

#include "platform/iop/IOP_ToneBankFormat.h"

#include <cmath>
#include <cstring>

namespace tools::sound {

using namespace platform::iop::sound;

// Low byte first, at a position that must already exist: the vector isn't grown.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies at most field - 1 bytes, so a 40-character name in a 32-byte field keeps 31. It writes no
// terminator and relies on the buffer being zeroed beforehand.
void PutName(std::vector<std::uint8_t>& out, std::size_t at, const std::string& name, std::size_t field) {
  const std::size_t length = name.size() < field ? name.size() : field - 1;
  std::memcpy(&out[at], name.data(), length);
}

int ToneBankWriter::AddTone(const std::string& name, const std::vector<std::int16_t>& samples, int sampleRate,
                            const AdpcmLoop& loop, int rootNote) {
  return AddEncodedTone(name, EncodeAdpcm(samples, loop), sampleRate, rootNote);
}

int ToneBankWriter::AddEncodedTone(const std::string& name, const std::vector<std::uint8_t>& blocks, int sampleRate,
                                   int rootNote) {
  // The offset is the size of m_samples before the insertion below, so the entry must be made
  // first.
  m_tones.push_back(ToneEntry{name, static_cast<std::uint32_t>(m_samples.size()),
                              static_cast<std::uint32_t>(blocks.size()), static_cast<std::uint32_t>(sampleRate), 0,
                              static_cast<std::uint8_t>(rootNote)});
  m_samples.insert(m_samples.end(), blocks.begin(), blocks.end());
  return static_cast<int>(m_tones.size()) - 1;
}

// Has no sample bytes, just flags; any clock other than 1 leaves the clock 1 flag unset.
int ToneBankWriter::AddNoiseTone(const std::string& name, int clock) {
  m_tones.push_back(
      ToneEntry{name, 0, 0, 48000, static_cast<std::uint16_t>(kToneNoise | (clock == 1 ? kToneNoiseClock1 : 0)), 60});
  return static_cast<int>(m_tones.size()) - 1;
}

// m_eventCount, read before the loop raises it, is the index of this sequence's first event. Times
// are stored in units of 1/48000 s whatever the tones' own rates, so 0.5 s becomes 24000.
void ToneBankWriter::AddSequence(const std::string& name, const std::vector<Note>& notes, double length) {
  m_sequences.push_back(SequenceEntry{name, m_eventCount, static_cast<std::uint32_t>(notes.size()),
                                      static_cast<std::uint32_t>(std::lround(length * 48000))});
  for (const Note& note : notes) {
    std::size_t at = m_events.size();
    // The new record starts as zeros, so any byte not written below stays zero.
    m_events.resize(at + kBankEventBytes);
    PutU32(m_events, at + kBankEventStart, static_cast<std::uint32_t>(std::lround(note.start * 48000)));
    PutU32(m_events, at + kBankEventLength, static_cast<std::uint32_t>(std::lround(note.length * 48000)));
    PutU16(m_events, at + kBankEventTone, static_cast<std::uint16_t>(note.tone));
    m_events[at + kBankEventNote] = static_cast<std::uint8_t>(note.note);
    m_events[at + kBankEventVelocity] = static_cast<std::uint8_t>(note.velocity);
    ++m_eventCount;
  }
}

std::vector<std::uint8_t> ToneBankWriter::Build() const {
  const std::size_t toneTable = kBankHeaderBytes;
  const std::size_t sequenceTable = toneTable + m_tones.size() * kBankToneBytes;
  const std::size_t eventTable = sequenceTable + m_sequences.size() * kBankSequenceBytes;
  // The samples start at a multiple of 16: tables ending at 200 put them at 208.
  const std::size_t sampleData = (eventTable + m_events.size() + 15) / 16 * 16;
  std::vector<std::uint8_t> out(sampleData + m_samples.size(), 0);
  std::memcpy(&out[0], kBankSignature, sizeof kBankSignature);
  PutU32(out, kBankHeaderToneCount, static_cast<std::uint32_t>(m_tones.size()));
  PutU32(out, kBankHeaderSequenceCount, static_cast<std::uint32_t>(m_sequences.size()));
  PutU32(out, kBankHeaderToneTable, static_cast<std::uint32_t>(toneTable));
  PutU32(out, kBankHeaderSequenceTable, static_cast<std::uint32_t>(sequenceTable));
  PutU32(out, kBankHeaderEventTable, static_cast<std::uint32_t>(eventTable));
  PutU32(out, kBankHeaderEventCount, m_eventCount);
  PutU32(out, kBankHeaderSampleData, static_cast<std::uint32_t>(sampleData));
  PutU32(out, kBankHeaderSampleBytes, static_cast<std::uint32_t>(m_samples.size()));
  // Entries keep the order they were added in, since events hold tone indices.
  for (std::size_t i = 0; i < m_tones.size(); ++i) {
    const ToneEntry& t = m_tones[i];
    const std::size_t at = toneTable + i * kBankToneBytes;
    PutName(out, at + kBankToneName, t.name, kBankNameBytes);
    // Relative to the start of the sample data, not to the file.
    PutU32(out, at + kBankToneSampleOffset, t.offset);
    PutU32(out, at + kBankToneSampleBytes, t.bytes);
    PutU32(out, at + kBankToneSampleRate, t.rate);
    PutU16(out, at + kBankToneFlags, t.flags);
    out[at + kBankToneRootNote] = t.root;
  }
  for (std::size_t i = 0; i < m_sequences.size(); ++i) {
    const SequenceEntry& s = m_sequences[i];
    const std::size_t at = sequenceTable + i * kBankSequenceBytes;
    PutName(out, at + kBankSequenceName, s.name, kBankNameBytes);
    PutU32(out, at + kBankSequenceFirstEvent, s.first);
    PutU32(out, at + kBankSequenceEventCount, s.count);
    PutU32(out, at + kBankSequenceLength, s.length);
  }
  // Both copies are skipped when empty: with no samples, for instance, sampleData equals
  // out.size() and indexing there would be out of range.
  if (!m_events.empty()) std::memcpy(&out[eventTable], m_events.data(), m_events.size());
  if (!m_samples.empty()) std::memcpy(&out[sampleData], m_samples.data(), m_samples.size());
  return out;
}

}  // namespace tools::sound
