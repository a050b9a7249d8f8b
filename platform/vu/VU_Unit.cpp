/*
 * Models the two vector units: each Unit owns a block of micro memory and a block of data memory,
 * and runs native functions in place of microcode. An upload goes through WriteMemory, which finds
 * the unit and memory by address. Start then checks the program image at a micro address, finds
 * its registered function and runs it, and Continue re-enters that function where it asked to
 * resume. The programs reach data memory through MicroprogramContext, whose Xgkick passes a
 * finished GIF packet to the synthesiser. Start must succeed before Continue, and a Reset requires
 * a new Start.
 */
#include "platform/vu/VU_Unit.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"

#include <cstring>

namespace platform::vu {

// GIF tag fields read by XGKICK to find the end of a packet.
namespace {
constexpr int kGifPath1 = 1;
// Masks apply to the tag's low 64 bits. For example, 0x402B400000008008 gives NLOOP 8, EOP set,
// FLG 0 and NREG 4.
constexpr std::uint64_t kGifNloopMask = 0x7FFF;
constexpr int kGifEopBit = 15;
constexpr int kGifFlgShift = 58;
constexpr int kGifNregShift = 60;
}  // namespace

// Cached result of checking the image at one 16-byte micro-memory slot. It counts only while its
// generation equals the unit's, so no write has to clear the table.
struct Unit::Checked {
  std::uint64_t generation;  // micro-memory generation at which the image was found intact (0: never)
  // Null when the image was damaged or its name had no registered function; that result is cached
  // too.
  Microprogram program;
};

Unit::Unit(int index, std::size_t memoryBytes)
    : m_index(index),
      m_bytes(memoryBytes),
      m_micro(new std::uint8_t[memoryBytes]()),
      m_data(new std::uint8_t[memoryBytes]()),
      m_checked(new Checked[memoryBytes / 16]()) {}

Unit::~Unit() {
  delete[] m_micro;
  delete[] m_data;
  delete[] m_checked;
}

namespace {
void CheckRange(const Unit& unit, const char* memory, std::uint64_t offset, std::uint64_t bytes, const char* what) {
  if (offset + bytes > unit.MemoryBytes())
    platform::ee::Fail("%s: %llu bytes at VU%d %s memory offset 0x%llX run past its %zu bytes", what,
                       static_cast<unsigned long long>(bytes), unit.Index(), memory,
                       static_cast<unsigned long long>(offset), unit.MemoryBytes());
}
}  // namespace

void Unit::WriteMicro(std::uint32_t offset, const void* data, std::size_t bytes, const char* what) {
  CheckRange(*this, "micro", offset, bytes, what);
  std::memcpy(m_micro + offset, data, bytes);
  // Any micro write makes every cached check stale, including those of images it did not touch.
  ++m_microGeneration;
}

void Unit::ReadMicro(std::uint32_t offset, void* data, std::size_t bytes, const char* what) const {
  CheckRange(*this, "micro", offset, bytes, what);
  std::memcpy(data, m_micro + offset, bytes);
}

void Unit::WriteData(std::uint32_t offset, const void* data, std::size_t bytes, const char* what) {
  CheckRange(*this, "data", offset, bytes, what);
  std::memcpy(m_data + offset, data, bytes);
}

void Unit::ReadData(std::uint32_t offset, void* data, std::size_t bytes, const char* what) const {
  CheckRange(*this, "data", offset, bytes, what);
  std::memcpy(data, m_data + offset, bytes);
}

void Unit::OutsideData(std::uint32_t address, const char* what) const {
  CheckRange(*this, "data", std::uint64_t{address} * 16, 16, what);
  platform::ee::Fail("%s: VU%d data quadword 0x%X", what, m_index, address);  // not reached: the check fails
}

// The pointer aims straight into the unit's data memory, so writes through it take effect at once,
// and only the requested span has been checked.
std::uint32_t* Unit::DataSpan(std::uint32_t address, std::uint32_t quadwords, const char* what) {
  CheckRange(*this, "data", std::uint64_t{address} * 16, std::uint64_t{quadwords} * 16, what);
  return reinterpret_cast<std::uint32_t*>(m_data + std::size_t{address} * 16);
}

// The address counts 8-byte instructions, while images begin on 16-byte boundaries: address 4 is
// byte 32, slot 2, but address 3 is byte 24 and is refused.
void Unit::Start(std::uint32_t address, std::uint32_t itop, std::uint32_t top, const char* what) {
  const std::uint64_t offset = std::uint64_t{address} * 8;
  Microprogram program = nullptr;
  if (offset % 16 == 0 && offset + 16 <= m_bytes) {
    Checked& checked = m_checked[offset / 16];
    if (checked.generation == m_microGeneration) {
      program = checked.program;
    } else {
      const auto* words = reinterpret_cast<const std::uint32_t*>(m_micro + offset);
      const std::uint32_t size = words[kImageSizeWord];
      const std::uint32_t hash = words[kImageNameWord];
      // The size is bounded before the loop below uses it, which keeps the word reads inside micro
      // memory. A size of 3 quadwords compares words 1 to 11.
      bool intact =
          words[kImageSignatureWord] == kImageSignature && size > 0 && offset + std::uint64_t{size} * 16 <= m_bytes;
      for (std::size_t i = 1; intact && i < std::size_t{size} * 4; ++i) intact = words[i] == ImageWord(hash, size, i);
      program = intact ? FindMicroprogram(hash) : nullptr;
      checked = {m_microGeneration, program};
    }
  }
  // Misaligned, out-of-range, damaged and unregistered images all arrive here as a null program.
  if (program == nullptr)
    platform::ee::Fail("%s: no intact microprogram image at VU%d micro address 0x%X", what, m_index, address);
  m_program = program;
  m_resume = 0;
  Run(0, itop, top);
}

void Unit::Continue(std::uint32_t itop, std::uint32_t top, const char* what) {
  if (m_program == nullptr) platform::ee::Fail("%s: VU%d has no program to continue", what, m_index);
  Run(m_resume, itop, top);
}

void Unit::Run(int entry, std::uint32_t itop, std::uint32_t top) {
  // The program runs to its end within this call, and its resume value is stored only afterwards,
  // for the next Continue.
  MicroprogramContext context{*this, entry, 0, itop, top};
  m_program(context);
  m_resume = context.resume;
}

void Unit::Reset() {
  std::memset(m_micro, 0, m_bytes);
  std::memset(m_data, 0, m_bytes);
  // Advancing the generation, rather than restarting it, keeps checks made before the reset from
  // matching the zeroed memory.
  ++m_microGeneration;
  m_program = nullptr;
  m_resume = 0;
}

std::uint32_t* MicroprogramContext::Span(std::uint32_t address, std::uint32_t quadwords) const {
  return unit.DataSpan(address, quadwords, "microprogram");
}

void MicroprogramContext::Xgkick(std::uint32_t address) const {
  if (unit.Index() != 1) platform::ee::Fail("vu: XGKICK on VU%d", unit.Index());
  // Walk the tags to the one with EOP: the packet must lie wholly in data memory.
  std::uint32_t at = address;
  // Each pass moves at least one quadword forward, so a chain without EOP cannot loop forever. A
  // field block (one register, NLOOP 2) at 100 leads to 103; an empty EOP tag there ends the
  // packet at 104, and 4 quadwords are sent.
  for (;;) {
    const std::uint32_t* tag = unit.DataQuadword(at, "XGKICK");
    const std::uint64_t low = tag[0] | (std::uint64_t{tag[1]} << 32);
    const std::uint64_t nloop = low & kGifNloopMask;
    const std::uint64_t flg = (low >> kGifFlgShift) & 3;
    std::uint64_t nreg = (low >> kGifNregShift) & 15;
    // The GIF encodes sixteen registers as NREG 0.
    if (nreg == 0) nreg = 16;
    // PACKED data takes one quadword per register, REGLIST packs two registers into each, rounded
    // up, and the other modes count NLOOP quadwords directly. Three loops of three registers take
    // 9 quadwords packed, 5 as REGLIST.
    const std::uint64_t data = flg == 0 ? nloop * nreg : flg == 1 ? (nloop * nreg + 1) / 2 : nloop;
    const std::uint64_t next = std::uint64_t{at} + 1 + data;
    if (next > unit.MemoryQuadwords())
      platform::ee::Fail("XGKICK: GIF packet from VU1 data quadword 0x%X runs past the end of data memory", address);
    at = static_cast<std::uint32_t>(next);
    if ((low >> kGifEopBit) & 1) break;
  }
  platform::gs::Transfer(kGifPath1, unit.DataQuadword(address, "XGKICK"), at - address);
}

// The units live as long as the process: engine objects with static lifetime (a device kept by a fuzz
// harness, say) still write to them while the program's statics are destroyed at exit.
Unit& Vu0() {
  static Unit& unit = *new Unit(0, kVu0MemoryBytes);
  return unit;
}

Unit& Vu1() {
  static Unit& unit = *new Unit(1, kVu1MemoryBytes);
  return unit;
}

namespace {

struct VuWindow {
  Unit* unit;
  bool micro;
  std::uint32_t offset;
};

// Maps an EE address to a unit, a memory and a byte offset. A transfer must fit wholly in one
// region; one that crosses a boundary fails.
VuWindow FindWindow(std::uint32_t address, std::size_t bytes) {
  struct Region {
    std::uint32_t base;
    Unit& (*unit)();
    bool micro;
    std::size_t bytes;
  };
  const Region regions[] = {{kVu0MicroAddress, Vu0, true, kVu0MemoryBytes},
                            {kVu0DataAddress, Vu0, false, kVu0MemoryBytes},
                            {kVu1MicroAddress, Vu1, true, kVu1MemoryBytes},
                            {kVu1DataAddress, Vu1, false, kVu1MemoryBytes}};
  // Testing the base first keeps the unsigned subtraction from wrapping, and the 64-bit sum keeps
  // a large byte count from overflowing.
  for (const Region& r : regions)
    if (address >= r.base && std::uint64_t{address} - r.base + bytes <= r.bytes)
      return {&r.unit(), r.micro, address - r.base};
  platform::ee::Fail("vu: %zu bytes at 0x%08X are not inside a vector unit's memory", bytes, address);
}

}  // namespace

void WriteMemory(std::uint32_t address, const void* data, std::size_t bytes) {
  const VuWindow w = FindWindow(address, bytes);
  if (w.micro)
    w.unit->WriteMicro(w.offset, data, bytes, "vu");
  else
    w.unit->WriteData(w.offset, data, bytes, "vu");
}

void ReadMemory(std::uint32_t address, void* data, std::size_t bytes) {
  const VuWindow w = FindWindow(address, bytes);
  if (w.micro)
    w.unit->ReadMicro(w.offset, data, bytes, "vu");
  else
    w.unit->ReadData(w.offset, data, bytes, "vu");
}

// Runs the VU1 program synchronously, so its kicks have been handed over by the time this returns.
void WriteCMSAR1(std::uint32_t address) {
  Vu1().Start(address, 0, 0, "CMSAR1");
}

void VCALLMS(std::uint32_t address) {
  Vu0().Start(address, 0, 0, "VCALLMS");
}

}  // namespace platform::vu
