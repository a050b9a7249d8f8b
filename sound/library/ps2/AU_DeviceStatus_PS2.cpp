/*
 * Decodes the driver's status buffer in one forward pass and answers lookups from the result.
 * Parse pulls words through a bounds-checked cursor, so the order of its statements is the buffer
 * layout: moving, adding or dropping a read shifts everything after it. Counts are validated
 * before their records are read, and the closing marker confirms that both sides agree on the
 * layout. The handle lists are sorted during parsing because the lookups use binary search.
 */
#include "sound/library/ps2/AU_DeviceStatus_PS2.h"

#include "foundation/support/QOR_FatalError.h"

#include <algorithm>
#include <cstring>

namespace auDeviceStatusImpl {

using auDriverFormat::kHandleEmpty;

// Words of the status buffer, read in order; any read or count that does not fit is fatal.
class WordReader {
 public:
  // A negative size becomes 0, so the first read fails with a report instead of running on a bad
  // length.
  WordReader(const std::uint8_t* data, int size) : m_data(data), m_size(size < 0 ? 0 : size), m_offset(0) {}

  std::uint32_t Word(const char* field) {
    // The offset never passes the size, so the subtraction cannot go negative.
    if (m_size - m_offset < 4) Fail(field, "the word passes the end of the buffer");
    std::uint32_t word;
    std::memcpy(&word, m_data + m_offset, 4);
    m_offset += 4;
    return word;
  }

  // A count of records of `wordsEach` words, checked against the words left and against `maximum`.
  int Count(const char* field, int wordsEach, std::uint32_t maximum) {
    // Remembers where the count itself lies, because Word moves the cursor on and a report should
    // point at the bad count.
    const int at = m_offset;
    const std::uint32_t count = Word(field);
    // Multiplied in 64 bits: a count of 0x80000000 at two words each would wrap to 0 in 32 bits
    // and pass the check below.
    const std::uint64_t needed = static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(wordsEach);
    if (count > maximum) FailAt(at, field, "more entries than the table holds", count);
    // With 20 bytes left there are 5 words, so 2 pairs (4 words) pass and 3 pairs (6 words) fail.
    if (needed > static_cast<std::uint64_t>((m_size - m_offset) / 4))
      FailAt(at, field, "more entries than words left", count);
    return static_cast<int>(count);
  }

  [[noreturn]] void Fail(const char* field, const char* check) { FailAt(m_offset, field, check, 0); }

  [[noreturn]] void FailAt(int offset, const char* field, const char* check, std::uint32_t value) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Sound driver status: offset %d, %s %u: %s\n", offset, field, value, check));
    qorFatalErrorMinimal();
  }

  int Offset() const { return m_offset; }

 private:
  const std::uint8_t* m_data;
  int m_size;
  int m_offset;
};

constexpr std::uint32_t kUnbounded = 0xFFFFFFFFu;

}  // namespace auDeviceStatusImpl

auDeviceStatus_PS2::auDeviceStatus_PS2() {
  // The array has no initialiser in the class, and zero is not the empty mark, so the slots are
  // filled explicitly.
  std::fill(std::begin(owners), std::end(owners), auDriverFormat::kHandleEmpty);
  playing.reserve(auDriverFormat::kHardwareVoiceCount);
  sequencers.reserve(4);
  pairs.reserve(16);
}

void auDeviceStatus_PS2::Parse(const std::uint8_t* data, int size, bool collectPriority) {
  using auDeviceStatusImpl::kUnbounded;
  using auDriverFormat::kHandleEmpty;
  auDeviceStatusImpl::WordReader in(data, size);
  iopBeginFrameMicros = in.Word("begin-frame time");
  iopEndFrameMicros = in.Word("end-frame time");
  iopProcessPacketMicros = in.Word("packet time");
  for (std::uint32_t& counter : counters) counter = in.Word("counter");
  pendingToneLibraryLoads = static_cast<int>(in.Word("pending loads"));

  playing.clear();
  const int owned = in.Count("hardware-voice owners", 1, auDriverFormat::kHardwareVoiceCount);
  for (int i = 0; i < owned; ++i) {
    owners[i] = in.Word("owner");
    if (owners[i] != kHandleEmpty) playing.push_back(owners[i]);
  }
  // IsPlaying searches by halving and needs this order; duplicates, as when one handle owns two
  // voices, do no harm.
  std::sort(playing.begin(), playing.end());

  pairs.clear();
  const int pairCount = in.Count("stream pairs", 2, kUnbounded);
  for (int i = 0; i < pairCount; ++i) {
    const int handle = static_cast<int>(in.Word("stream handle"));
    const int part = static_cast<int>(in.Word("tune part"));
    // Both words are read before the entry is dropped, which keeps the cursor on the next pair.
    if (handle != -1) pairs.emplace_back(handle, part);
  }

  sequencers.clear();
  const int running = in.Count("running sequencers", 1, kUnbounded);
  for (int i = 0; i < running; ++i) {
    const std::uint32_t handle = in.Word("sequencer");
    if (handle != kHandleEmpty) sequencers.push_back(handle);
  }
  std::sort(sequencers.begin(), sequencers.end());

  // The records are read even when they are not kept, since the end marker can be found only by
  // passing over them. Without collectPriority both lists keep what an earlier parse stored.
  for (std::vector<PriorityResult>* list : {&managed, &stealable}) {
    if (collectPriority) list->clear();
    const int records = in.Count(list == &managed ? "managed decisions" : "stealable decisions",
                                 auDriverFormat::kPriorityRecordWords, kUnbounded);
    for (int i = 0; i < records; ++i) {
      PriorityResult result;
      for (int& value : result.value) value = static_cast<int>(in.Word("priority record"));
      if (collectPriority) list->push_back(result);
    }
  }

  const int markerAt = in.Offset();
  const std::uint32_t marker = in.Word("end marker");
  if (marker != auDriverFormat::kStatusEndMarker) in.FailAt(markerAt, "end marker", "not 0xCAFEF00D", marker);
}

bool auDeviceStatus_PS2::IsPlaying(int handle) const {
  // The cast matches the unsigned order of the sort. A handle of -1 becomes 0xFFFFFFFF, which
  // Parse leaves out, so it is never reported as playing.
  return std::binary_search(playing.begin(), playing.end(), static_cast<std::uint32_t>(handle));
}

bool auDeviceStatus_PS2::IsSequencerRunning(int handle) const {
  return std::binary_search(sequencers.begin(), sequencers.end(), static_cast<std::uint32_t>(handle));
}

int auDeviceStatus_PS2::GetNextTunePartIndex(int handle) const {
  for (const auto& pair : pairs)
    if (pair.first == handle) return pair.second;
  return -1;
}
