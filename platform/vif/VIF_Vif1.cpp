#include "platform/vif/VIF_Vif1.h"

#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_Unit.h"

#include <algorithm>
#include <cstring>

namespace platform::vif {
namespace {

constexpr int kGifPath2 = 2;
constexpr std::uint32_t kVuAddressMask = 0x3FF;
constexpr std::size_t kCompactThreshold = 4096;  // decoded words kept before the buffer is shifted down

std::uint32_t Immediate(std::uint32_t code) {
  return code & 0xFFFF;
}
std::uint32_t CommandOf(std::uint32_t code) {
  return (code >> 24) & 0x7F;
}

// Data words of a code and the alignment of their start (in words); false for a code that names nothing.
[[gnu::always_inline]] inline bool CodeData(std::uint32_t code, const UnpackState& unpack, std::uint32_t& words,
                                            std::uint32_t& align) {
  const std::uint32_t command = CommandOf(code);
  align = 1;
  words = 0;
  if (command >= kUnpackCommand) {
    if (!UnpackFormatValid(code)) return false;
    words = UnpackDataWords(code, unpack);
    return true;
  }
  switch (command) {
    case kNop:
    case kStcycl:
    case kOffset:
    case kBase:
    case kItop:
    case kStmod:
    case kMskpath3:
    case kMark:
    case kFlushe:
    case kFlush:
    case kFlusha:
    case kMscal:
    case kMscalf:
    case kMscnt:
      return true;
    case kStmask:
      words = 1;
      return true;
    case kStrow:
    case kStcol:
      words = 4;
      return true;
    case kMpg: {
      const std::uint32_t num = (code >> 16) & 0xFF;
      words = (num == 0 ? 256 : num) * 2;  // instruction pairs of 64 bits, starting on a 64-bit boundary
      align = 2;
      return true;
    }
    case kDirect:
    case kDirectHl: {
      const std::uint32_t quadwords = Immediate(code);
      words = (quadwords == 0 ? 65536 : quadwords) * 4;  // whole quadwords, starting on a quadword boundary
      align = 4;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void Vif1::Feed(const void* data, std::uint32_t quadwords) {
  const auto* words = static_cast<const std::uint32_t*>(data);
  std::size_t size = std::size_t{quadwords} * 4;
  // A held code (one that a DMA tag carried, say) waits for data at the feed's start: only the quadwords
  // that complete it join the buffer, and once that has run dry the rest is decoded where it lies.
  while (const std::size_t topUp = std::min(size, HeldCodeShortfall())) {
    Append(words, topUp);
    Process();
    words += topUp;
    size -= topUp;
  }
  if (size == 0 && words != data) return;
  if (m_buffer.empty() && m_tagStarts.empty() && m_outside == nullptr) {
    // Nothing held before it: the feed is decoded where it lies and only what it leaves undecoded is kept.
    m_outside = words;
    m_outsideSize = size;
    m_read = 0;
    Process();
    Hold();
    return;
  }
  Append(words, size);
  Process();
}

std::size_t Vif1::HeldCodeShortfall() const {
  // Only a code waiting for data with no tag half after it, the stream free to run.
  if (m_outside != nullptr || m_read >= m_buffer.size() || m_tagCursor != m_tagStarts.size() || Stalled()) return 0;
  std::uint32_t words = 0;
  std::uint32_t align = 1;
  if (!CodeData(m_buffer[m_read], m_unpack, words, align)) return 0;
  std::size_t start = m_read + 1;
  while ((start & (align - 1)) != 0) ++start;
  const std::size_t end = start + words;
  if (end <= m_buffer.size()) return 0;
  // Whole quadwords, so that the feed's remainder still starts on one.
  return (end - m_buffer.size() + 3) & ~std::size_t{3};
}

void Vif1::FeedTag(const void* tag) {
  Hold();
  m_tagStarts.push_back(m_buffer.size());
  Append(tag, 4);
  Process();
}

void Vif1::Hold() {
  if (m_outside == nullptr) return;
  const std::size_t cut = std::min(m_read, m_outsideSize) & ~std::size_t{3};  // keep quadword positions
  m_buffer.assign(m_outside + cut, m_outside + m_outsideSize);
  m_read -= cut;
  m_outside = nullptr;
  m_outsideSize = 0;
}

void Vif1::Append(const void* data, std::size_t words) {
  Hold();
  // Copied straight in: growing the buffer first would clear what the copy then overwrites.
  const auto* first = static_cast<const std::uint32_t*>(data);
  m_buffer.insert(m_buffer.end(), first, first + words);
}

std::size_t Vif1::SkipHeldTagHalf(std::size_t index) const {
  auto it = std::lower_bound(m_tagStarts.begin() + static_cast<std::ptrdiff_t>(m_tagCursor), m_tagStarts.end(), index);
  return it != m_tagStarts.end() && *it == index ? index + 2 : index;
}

bool Vif1::GatherAcrossTags(std::size_t from, std::size_t count, const std::uint32_t*& data, std::size_t& end) {
  auto it = std::lower_bound(m_tagStarts.begin() + static_cast<std::ptrdiff_t>(m_tagCursor), m_tagStarts.end(), from);
  // Words held from `from` on, less the tag halves among them: a code waiting for a long packet is not
  // gathered again at every feed.
  const std::size_t size = Size();
  const std::size_t held = from < size ? size - from : 0;
  const std::size_t halves = 2 * static_cast<std::size_t>(m_tagStarts.end() - it);
  if (held < halves || held - halves < count) return false;
  if (it == m_tagStarts.end() || *it >= from + count) {
    if (from + count > size) return false;
    data = Words() + from;
    end = from + count;
    return true;
  }
  m_gathered.clear();
  std::size_t i = from;
  while (m_gathered.size() < count) {
    i = SkipTagHalf(i);
    if (i >= size) return false;
    m_gathered.push_back(Words()[i++]);
  }
  data = m_gathered.data();
  end = i;
  return true;
}

void Vif1::Process() {
  m_stat &= ~kStatWaitingForData;
  while (!Stalled()) {
    m_read = SkipTagHalf(m_read);
    if (m_read >= Size()) break;
    const std::uint32_t code = Words()[m_read];
    std::uint32_t words = 0;
    std::uint32_t align = 1;
    if (!CodeData(code, m_unpack, words, align)) {
      m_code = code;
      ++m_read;
      if (m_err & kErrMaskInvalidCode) continue;
      m_stat |= kStatInvalidCode;
      RaiseInterrupt();
      break;
    }
    std::size_t start = SkipTagHalf(m_read + 1);
    while ((start & (align - 1)) != 0) start = SkipTagHalf(start + 1);  // align: 1, 2 or 4 words
    const std::uint32_t* data = nullptr;
    std::size_t end = start;
    if (words > 0 && !Gather(start, words, data, end)) {
      m_stat |= kStatWaitingForData;
      m_code = code;
      m_num = CommandOf(code) >= kUnpackCommand ? UnpackQuadwords(code) : (code >> 16) & 0xFF;
      break;
    }
    m_code = code;
    m_num = 0;
    m_read = end;
    Execute(code, data, words);
    if ((code & kInterruptBit) && !(m_err & kErrMaskInterrupt)) {
      m_stat |= kStatInterrupt | kStatInterruptStall;
      RaiseInterrupt();
    }
  }
  Compact();
}

void Vif1::Compact() {
  if (m_outside != nullptr) return;  // the feed keeps what it leaves once it has been decoded
  if (m_read >= m_buffer.size()) {
    m_buffer.clear();
    m_tagStarts.clear();
    m_tagCursor = 0;
    m_read = 0;
    return;
  }
  while (m_tagCursor < m_tagStarts.size() && m_tagStarts[m_tagCursor] + 2 <= m_read) ++m_tagCursor;
  if (m_read < kCompactThreshold) return;
  const std::size_t cut = m_read & ~std::size_t{3};  // keep quadword positions
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(cut));
  m_tagStarts.erase(m_tagStarts.begin(), m_tagStarts.begin() + static_cast<std::ptrdiff_t>(m_tagCursor));
  m_tagCursor = 0;
  for (std::size_t& t : m_tagStarts) t -= cut;
  m_read -= cut;
}

void Vif1::Execute(std::uint32_t code, const std::uint32_t* data, std::uint32_t words) {
  const std::uint32_t command = CommandOf(code);
  const std::uint32_t immediate = Immediate(code);
  if (command >= kUnpackCommand) {
    Unpack(code, data, m_unpack, platform::vu::Vu1());
    return;
  }
  switch (command) {
    case kStcycl:
      m_unpack.cl = immediate & 0xFF;
      m_unpack.wl = immediate >> 8;
      break;
    case kOffset:
      m_ofst = immediate & kVuAddressMask;
      m_stat &= ~kStatDoubleBuffer;
      m_unpack.tops = m_base;
      break;
    case kBase:
      m_base = immediate & kVuAddressMask;
      break;
    case kItop:
      m_itops = immediate & kVuAddressMask;
      break;
    case kStmod:
      m_unpack.mode = immediate & 3;
      break;
    case kMskpath3:
      m_maskPath3 = (immediate >> 15) & 1;
      break;
    case kMark:
      m_mark = immediate;
      m_stat |= kStatMark;
      break;
    case kMscal:
    case kMscalf:
    case kMscnt:
      // Programs run to their end at once, so there is never a running program for these to wait for.
      m_itop = m_itops;
      m_top = m_unpack.tops;
      if (command == kMscnt)
        platform::vu::Vu1().Continue(m_itop, m_top, "vif1 MSCNT");
      else
        platform::vu::Vu1().Start(immediate, m_itop, m_top, command == kMscal ? "vif1 MSCAL" : "vif1 MSCALF");
      m_stat ^= kStatDoubleBuffer;
      m_unpack.tops = m_base + ((m_stat & kStatDoubleBuffer) ? m_ofst : 0);
      break;
    case kStmask:
      m_unpack.mask = data[0];
      break;
    case kStrow:
      std::memcpy(m_unpack.row, data, 16);
      break;
    case kStcol:
      std::memcpy(m_unpack.col, data, 16);
      break;
    case kMpg:
      platform::vu::Vu1().WriteMicro(immediate * 8, data, std::size_t{words} * 4, "vif1 MPG");
      break;
    case kDirect:
    case kDirectHl:
      platform::gs::Transfer(kGifPath2, data, words / 4);
      break;
    default:
      break;  // NOP and the flushes: nothing is ever in flight
  }
}

void Vif1::RaiseInterrupt() {
  if (!m_interruptLost) platform::ee::RaiseIntc(platform::ee::kIntcVif1);
}

void Vif1::Reset() {
  m_buffer.clear();
  m_outside = nullptr;
  m_outsideSize = 0;
  m_tagStarts.clear();
  m_tagCursor = 0;
  m_read = 0;
  m_stat = m_err = m_mark = m_num = m_code = 0;
  m_itops = m_base = m_ofst = m_itop = m_top = 0;
  m_maskPath3 = false;
  m_unpack = {};
}

void Vif1::WriteRegister(std::uint32_t address, std::uint32_t value) {
  switch (address) {
    case kVif1_FBRST:
      if (value & kFbrstReset) Reset();
      if (value & kFbrstForceBreak) m_stat |= kStatForceBreak;
      if (value & kFbrstStop) m_stat |= kStatStopStall;
      if (value & kFbrstStallCancel) {
        m_stat &= ~(kStatStalls | kStatInterrupt | kStatTagMismatch);
        Process();
        if (!Stalled() && Drained() && m_resume) m_resume();
      }
      break;
    case kVif1_ERR:
      m_err = value & 7;
      break;
    case kVif1_MARK:
      m_mark = value & 0xFFFF;
      m_stat &= ~kStatMark;
      break;
    default:
      break;  // the others are read-only
  }
}

std::uint32_t Vif1::ReadRegister(std::uint32_t address) const {
  if (address >= kVif1_R0 && address < kVif1_R0 + 0x40) return m_unpack.row[(address - kVif1_R0) / 16];
  if (address >= kVif1_C0 && address < kVif1_C0 + 0x40) return m_unpack.col[(address - kVif1_C0) / 16];
  switch (address) {
    case kVif1_STAT: {
      const std::size_t queued = (Size() - m_read + 3) / 4;
      return m_stat | static_cast<std::uint32_t>(std::min<std::size_t>(queued, 16) << 24);
    }
    case kVif1_ERR:
      return m_err;
    case kVif1_MARK:
      return m_mark;
    case kVif1_CYCLE:
      return m_unpack.cl | (m_unpack.wl << 8);
    case kVif1_MODE:
      return m_unpack.mode;
    case kVif1_NUM:
      return m_num;
    case kVif1_MASK:
      return m_unpack.mask;
    case kVif1_CODE:
      return m_code;
    case kVif1_ITOPS:
      return m_itops;
    case kVif1_BASE:
      return m_base;
    case kVif1_OFST:
      return m_ofst;
    case kVif1_TOPS:
      return m_unpack.tops;
    case kVif1_ITOP:
      return m_itop;
    case kVif1_TOP:
      return m_top;
    default:
      return 0;
  }
}

Vif1& TheVif1() {
  static Vif1 vif;
  return vif;
}

namespace {
// VIF0 is fed nothing here: its registers only keep what was written (ERR, MARK).
std::uint32_t g_vif0Registers[(kVif1Base - kVif0Base) / 16];
}  // namespace

bool OwnsRegister(std::uint32_t address) {
  return address >= kVif0Base && address < kVifRegistersEnd;
}

void WriteRegister(std::uint32_t address, std::uint32_t value) {
  if (address >= kVif1Base)
    TheVif1().WriteRegister(address, value);
  else
    g_vif0Registers[(address - kVif0Base) / 16] = value;
}

std::uint32_t ReadRegister(std::uint32_t address) {
  if (address >= kVif1Base) return TheVif1().ReadRegister(address);
  return g_vif0Registers[(address - kVif0Base) / 16];
}

}  // namespace platform::vif
