/*
 * Parses a tone library's bytes into tones and sequences and copies the tones' ADPCM data into
 * sound memory. Load works in two passes: it first checks and decodes the whole file into local
 * vectors, then allocates and copies sample data, and only at the end moves the result into the
 * members. A fault during either pass therefore leaves the bank empty, because the old contents
 * were unloaded at the start. The caller must pass the same SoundMemory to Load and Unload, since
 * tones keep only offsets into it.
 */
#include "platform/iop/IOP_SoundBank.h"

#include "platform/iop/IOP_Adpcm.h"
#include "platform/iop/IOP_ByteReader.h"
#include "platform/iop/IOP_SoundFault.h"
#include "platform/iop/IOP_SoundMemory.h"
#include "platform/iop/IOP_ToneBankFormat.h"

#include <algorithm>
#include <cstring>

namespace platform::iop::sound {
namespace {

// Does not return, so the checks in Load need no else branch. The offset is a position in the
// library file, not in sound memory.
[[noreturn]] void BankFault(const std::string& name, std::size_t offset, const char* check) {
  Fault("bank \"%s\": offset %zu: %s", name.c_str(), offset, check);
}

// The table of `count` records of `bytes` at `offset` lies inside the file.
void CheckTable(const std::string& name, std::size_t size, std::uint32_t offset, std::uint32_t count,
                std::uint32_t bytes, const char* what) {
  // Testing the offset first keeps `size - offset` from wrapping, and the 64-bit product keeps a
  // large count from wrapping to a small one. With size 100, offset 90 and two records of 8 bytes,
  // 16 exceeds the 10 bytes left and faults.
  if (offset > size || std::uint64_t{count} * bytes > size - offset) BankFault(name, offset, what);
}

}  // namespace

void SoundBank::Load(const std::string& name, const std::uint8_t* data, std::size_t size, SoundMemory& memory) {
  Unload(memory);
  ByteReader in(data, size);
  // This has to come before the signature compare, which reads straight from `data` without the
  // reader's bounds.
  if (size < static_cast<std::size_t>(kBankHeaderBytes)) BankFault(name, 0, "shorter than its header");
  if (std::memcmp(data, kBankSignature, sizeof kBankSignature) != 0) BankFault(name, 0, "signature");
  // One seek is enough: the eight words lie one after another, so the order of these reads is the
  // header's layout.
  in.Seek(kBankHeaderToneCount);
  const std::uint32_t toneCount = in.U32();
  const std::uint32_t sequenceCount = in.U32();
  const std::uint32_t toneTable = in.U32();
  const std::uint32_t sequenceTable = in.U32();
  const std::uint32_t eventTable = in.U32();
  const std::uint32_t eventCount = in.U32();
  const std::uint32_t sampleData = in.U32();
  const std::uint32_t sampleBytes = in.U32();
  // The counts are capped before any vector is sized from them.
  if (toneCount > kBankMaxTones) BankFault(name, kBankHeaderToneCount, "tone count");
  if (sequenceCount > kBankMaxSequences) BankFault(name, kBankHeaderSequenceCount, "sequence count");
  if (eventCount > kBankMaxEvents) BankFault(name, kBankHeaderEventCount, "event count");
  CheckTable(name, size, toneTable, toneCount, kBankToneBytes, "tone table outside the file");
  CheckTable(name, size, sequenceTable, sequenceCount, kBankSequenceBytes, "sequence table outside the file");
  CheckTable(name, size, eventTable, eventCount, kBankEventBytes, "event table outside the file");
  CheckTable(name, size, sampleData, sampleBytes, 1, "sample data outside the file");

  std::vector<Tone> tones(toneCount);
  for (std::uint32_t i = 0; i < toneCount; ++i) {
    const std::size_t at = toneTable + std::size_t{i} * kBankToneBytes;
    in.Seek(at);
    Tone& tone = tones[i];
    tone.name = in.Name(kBankNameBytes);
    if (!in.Ok() || tone.name.empty()) BankFault(name, at, "tone name");
    const std::uint32_t offset = in.U32();
    tone.bytes = in.U32();
    const std::uint32_t rate = in.U32();
    tone.flags = in.U16();
    tone.rootNote = in.U8();
    if (rate < kBankMinSampleRate || rate > kBankMaxSampleRate)
      BankFault(name, at + kBankToneSampleRate, "sample rate");
    tone.sampleRate = static_cast<int>(rate);
    // A noise tone must have no sample bytes. The zero is also what later tells the copying loop
    // and Unload that it owns no block of sound memory.
    if (tone.flags & kToneNoise) {
      if (tone.bytes != 0) BankFault(name, at + kBankToneSampleBytes, "a noise tone with samples");
      continue;
    }
    // The size is compared with what remains after the offset, so the two are never added and
    // cannot wrap. With 4096 sample bytes, offset 4080 and size 32, only 16 remain and the tone
    // faults.
    if (tone.bytes == 0 || tone.bytes % kAdpcmBlockBytes != 0 || offset % kAdpcmBlockBytes != 0 ||
        offset > sampleBytes || tone.bytes > sampleBytes - offset)
      BankFault(name, at + kBankToneSampleOffset, "tone samples outside the sample data");
    // The offset in the record counts from the start of the sample data, not from the start of the
    // file.
    const std::uint8_t* blocks = data + sampleData + offset;
    for (std::uint32_t b = 0; b < tone.bytes; b += kAdpcmBlockBytes)
      if (!AdpcmBlockValid(blocks + b)) BankFault(name, sampleData + offset + b, "ADPCM block header");
  }

  std::vector<Sequence> sequences(sequenceCount);
  for (std::uint32_t i = 0; i < sequenceCount; ++i) {
    const std::size_t at = sequenceTable + std::size_t{i} * kBankSequenceBytes;
    in.Seek(at);
    Sequence& sequence = sequences[i];
    sequence.name = in.Name(kBankNameBytes);
    if (!in.Ok() || sequence.name.empty()) BankFault(name, at, "sequence name");
    const std::uint32_t first = in.U32();
    const std::uint32_t count = in.U32();
    sequence.length = in.U32();
    // Same form as the sample check: with 10 events, first 8 and count 3, only 2 remain, so it
    // faults. Ranges of different sequences may overlap; each sequence gets its own copy of the
    // events.
    if (first > eventCount || count > eventCount - first)
      BankFault(name, at + kBankSequenceFirstEvent, "sequence events");
    for (std::uint32_t e = 0; e < count; ++e) {
      const std::size_t eventAt = eventTable + std::size_t{first + e} * kBankEventBytes;
      in.Seek(eventAt);
      SequenceEvent event{};
      event.start = in.U32();
      event.length = in.U32();
      event.tone = in.U16();
      event.note = in.U8();
      event.velocity = in.U8();
      // Checked here so that an event's tone can index this library's tone list directly.
      if (event.tone >= toneCount) BankFault(name, eventAt + kBankEventTone, "event tone index");
      if (event.note > 127 || event.velocity > 127) BankFault(name, eventAt + kBankEventNote, "event note");
      sequence.events.push_back(event);
    }
    // The file may list events in any order. The stable sort keeps events with the same start in
    // file order.
    std::stable_sort(sequence.events.begin(), sequence.events.end(),
                     [](const SequenceEvent& a, const SequenceEvent& b) { return a.start < b.start; });
  }

  // Only a library read whole takes sound memory.
  for (std::uint32_t i = 0; i < toneCount; ++i) {
    Tone& tone = tones[i];
    if (tone.bytes == 0) continue;
    // Tone does not keep the offset in the sample data, so it is read again from the record, which
    // the first pass has already checked.
    ByteReader entry(data + toneTable + std::size_t{i} * kBankToneBytes, kBankToneBytes);
    entry.Seek(kBankToneSampleOffset);
    const std::uint32_t offset = entry.U32();
    const std::uint32_t at = memory.Allocate(tone.bytes);
    if (at == SoundMemory::kNone) {
      // `tones` is still local, so the blocks taken so far have no other owner and must be given
      // back before the fault. Tone i got none and is left out.
      for (std::uint32_t j = 0; j < i; ++j)
        if (tones[j].bytes != 0) memory.Free(tones[j].memory);
      BankFault(name, toneTable + std::size_t{i} * kBankToneBytes, "no room in sound memory");
    }
    std::memcpy(memory.At(at), data + sampleData + offset, tone.bytes);
    tone.memory = at;
  }
  // The members change only after every tone has its memory.
  m_name = name;
  m_tones = std::move(tones);
  m_sequences = std::move(sequences);
  m_loaded = true;
}

void SoundBank::Unload(SoundMemory& memory) {
  // Harmless on an empty bank, as there are no tones to walk. Noise tones hold no block, so their
  // `memory` must not be freed.
  for (const Tone& tone : m_tones)
    if (tone.bytes != 0) memory.Free(tone.memory);
  m_tones.clear();
  m_sequences.clear();
  m_name.clear();
  m_loaded = false;
}

// Linear search in file order, so the first of two equal names wins. The pointer refers into the
// bank's own vector and lasts until the next Load or Unload; null means no such tone.
const Tone* SoundBank::FindTone(const std::string& name) const {
  for (const Tone& tone : m_tones)
    if (tone.name == name) return &tone;
  return nullptr;
}

// Matches like FindTone, and the pointer has the same lifetime.
const Sequence* SoundBank::FindSequence(const std::string& name) const {
  for (const Sequence& sequence : m_sequences)
    if (sequence.name == name) return &sequence;
  return nullptr;
}

}  // namespace platform::iop::sound
