// VIF1: the interface in front of VU1. It decodes the VIF code stream the DMA channel hands it (the
// upper half of each DMA tag, then the packet's data), loads VU1 memories (MPG, UNPACK), starts its
// microprograms (MSCAL, MSCALF, MSCNT) and passes GIF packets to PATH2 (DIRECT, DIRECTHL). A code with
// the interrupt bit stalls the stream after it and raises INTC 5; writing 8 to FBRST resumes it.
#pragma once
#include "platform/vif/VIF_Unpack.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::vif {

// Register addresses (VIF0 has the same layout at 0x10003800).
constexpr std::uint32_t kVif0Base = 0x10003800;
constexpr std::uint32_t kVif1Base = 0x10003C00;
constexpr std::uint32_t kVifRegistersEnd = 0x10004000;
constexpr std::uint32_t kVif1_STAT = 0x10003C00;
constexpr std::uint32_t kVif1_FBRST = 0x10003C10;
constexpr std::uint32_t kVif1_ERR = 0x10003C20;
constexpr std::uint32_t kVif1_MARK = 0x10003C30;
constexpr std::uint32_t kVif1_CYCLE = 0x10003C40;
constexpr std::uint32_t kVif1_MODE = 0x10003C50;
constexpr std::uint32_t kVif1_NUM = 0x10003C60;
constexpr std::uint32_t kVif1_MASK = 0x10003C70;
constexpr std::uint32_t kVif1_CODE = 0x10003C80;
constexpr std::uint32_t kVif1_ITOPS = 0x10003C90;
constexpr std::uint32_t kVif1_BASE = 0x10003CA0;
constexpr std::uint32_t kVif1_OFST = 0x10003CB0;
constexpr std::uint32_t kVif1_TOPS = 0x10003CC0;
constexpr std::uint32_t kVif1_ITOP = 0x10003CD0;
constexpr std::uint32_t kVif1_TOP = 0x10003CE0;
constexpr std::uint32_t kVif1_R0 = 0x10003D00;  // R0-R3 every 0x10, then C0-C3 from 0x10003D40
constexpr std::uint32_t kVif1_C0 = 0x10003D40;

// VIF_STAT bits.
constexpr std::uint32_t kStatWaitingForData = 1u << 0;   // VPS: a code waits for the rest of its data
constexpr std::uint32_t kStatMark = 1u << 6;             // MRK
constexpr std::uint32_t kStatDoubleBuffer = 1u << 7;     // DBF
constexpr std::uint32_t kStatStopStall = 1u << 8;        // VSS
constexpr std::uint32_t kStatForceBreak = 1u << 9;       // VFS
constexpr std::uint32_t kStatInterruptStall = 1u << 10;  // VIS
constexpr std::uint32_t kStatInterrupt = 1u << 11;       // INT: a code with the interrupt bit was seen
constexpr std::uint32_t kStatTagMismatch = 1u << 12;     // ER0
constexpr std::uint32_t kStatInvalidCode = 1u << 13;     // ER1
constexpr std::uint32_t kStatStalls = kStatStopStall | kStatForceBreak | kStatInterruptStall | kStatInvalidCode;

// VIF_FBRST bits.
constexpr std::uint32_t kFbrstReset = 1u << 0;
constexpr std::uint32_t kFbrstForceBreak = 1u << 1;
constexpr std::uint32_t kFbrstStop = 1u << 2;
constexpr std::uint32_t kFbrstStallCancel = 1u << 3;

// VIF_ERR bits.
constexpr std::uint32_t kErrMaskInterrupt = 1u << 0;  // MII: the interrupt bit is ignored
constexpr std::uint32_t kErrMaskTagMismatch = 1u << 1;
constexpr std::uint32_t kErrMaskInvalidCode = 1u << 2;  // ME1: invalid codes are skipped without a stall

// VIF codes (bits 24-30 of the code word; bit 31 is the interrupt bit).
enum Command : std::uint32_t {
  kNop = 0x00,
  kStcycl = 0x01,
  kOffset = 0x02,
  kBase = 0x03,
  kItop = 0x04,
  kStmod = 0x05,
  kMskpath3 = 0x06,
  kMark = 0x07,
  kFlushe = 0x10,
  kFlush = 0x11,
  kFlusha = 0x13,
  kMscal = 0x14,
  kMscalf = 0x15,
  kMscnt = 0x17,
  kStmask = 0x20,
  kStrow = 0x30,
  kStcol = 0x31,
  kMpg = 0x4A,
  kDirect = 0x50,
  kDirectHl = 0x51,
};
constexpr std::uint32_t kInterruptBit = 0x80000000u;

class Vif1 {
 public:
  // The packet data of a DMA transfer, in whole quadwords.
  void Feed(const void* data, std::uint32_t quadwords);
  // A DMA tag sent with its packet (TTE): its upper two words are VIF codes or data.
  void FeedTag(const void* tag);
  // True while a stall (interrupt bit, FBRST stop or break, invalid code) holds the stream.
  bool Stalled() const { return (m_stat & kStatStalls) != 0; }
  // True when every word fed has been decoded.
  bool Drained() const { return m_read == Size(); }

  void WriteRegister(std::uint32_t address, std::uint32_t value);
  std::uint32_t ReadRegister(std::uint32_t address) const;

  // Called once a stall cancel has let the stream run dry, so that the DMA channel goes on.
  void SetResumeHandler(void (*handler)()) { m_resume = handler; }
  // Fault injection: the interrupt bit still stalls, but INTC 5 is never raised.
  void SetInterruptLost(bool lost) { m_interruptLost = lost; }

  // Power-on state (FBRST RST keeps the resume handler and the fault switch).
  void Reset();

 private:
  // The words being decoded: the caller's own while a feed is decoded in place, else the buffer.
  const std::uint32_t* Words() const { return m_outside != nullptr ? m_outside : m_buffer.data(); }
  std::size_t Size() const { return m_outside != nullptr ? m_outsideSize : m_buffer.size(); }
  // Keeps what is left of a feed decoded in place in the buffer, so that the stream can grow or be cut.
  void Hold();
  void Append(const void* data, std::size_t words);
  // Words (whole quadwords) that the code held at the read position still needs from the next feed; 0 when
  // nothing held waits for data alone.
  std::size_t HeldCodeShortfall() const;
  void Process();
  // Collects `count` data words starting at buffer index `from`, stepping over the DMA-tag halves; false
  // when the stream does not hold them yet.
  bool Gather(std::size_t from, std::size_t count, const std::uint32_t*& data, std::size_t& end) {
    if (m_tagCursor != m_tagStarts.size()) return GatherAcrossTags(from, count, data, end);
    // No tag ahead: the words are the stream's own, in one piece.
    if (from + count > Size()) return false;
    data = Words() + from;
    end = from + count;
    return true;
  }
  bool GatherAcrossTags(std::size_t from, std::size_t count, const std::uint32_t*& data, std::size_t& end);
  std::size_t SkipTagHalf(std::size_t index) const {
    return m_tagCursor == m_tagStarts.size() ? index : SkipHeldTagHalf(index);  // no tag ahead: nothing to skip
  }
  std::size_t SkipHeldTagHalf(std::size_t index) const;
  void Execute(std::uint32_t code, const std::uint32_t* data, std::uint32_t words);
  void RaiseInterrupt();
  void Compact();

  std::vector<std::uint32_t> m_buffer;       // words fed and not yet decoded; index 0 starts a quadword
  const std::uint32_t* m_outside = nullptr;  // a feed decoded where the caller holds it (no tag halves in it)
  std::size_t m_outsideSize = 0;
  std::vector<std::size_t> m_tagStarts;  // buffer indices of the DMA tags' lower halves (skipped)
  std::size_t m_tagCursor = 0;
  std::size_t m_read = 0;
  std::vector<std::uint32_t> m_gathered;

  std::uint32_t m_stat = 0;
  std::uint32_t m_err = 0;
  std::uint32_t m_mark = 0;
  std::uint32_t m_num = 0;
  std::uint32_t m_code = 0;
  std::uint32_t m_itops = 0;
  std::uint32_t m_base = 0;
  std::uint32_t m_ofst = 0;
  std::uint32_t m_itop = 0;
  std::uint32_t m_top = 0;
  bool m_maskPath3 = false;
  UnpackState m_unpack = {};

  void (*m_resume)() = nullptr;
  bool m_interruptLost = false;
};

Vif1& TheVif1();

// The register door for both VIFs (VIF0 keeps its registers but is fed nothing).
bool OwnsRegister(std::uint32_t address);
void WriteRegister(std::uint32_t address, std::uint32_t value);
std::uint32_t ReadRegister(std::uint32_t address);

}  // namespace platform::vif
