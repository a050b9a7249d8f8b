// A vector unit as the rest of the console sees it: micro and data memory (4 KiB each for VU0, 16 KiB
// for VU1, also at their EE addresses 0x11000000-0x1100FFFF) and starting the microprogram resident at a
// micro-memory address. Programs run to their end at once: the unit is never busy when the EE looks.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::vu {

struct MicroprogramContext;

constexpr std::uint32_t kVu0MicroAddress = 0x11000000;
constexpr std::uint32_t kVu0DataAddress = 0x11004000;
constexpr std::uint32_t kVu1MicroAddress = 0x11008000;
constexpr std::uint32_t kVu1DataAddress = 0x1100C000;
constexpr std::uint32_t kVuAddressEnd = 0x11010000;
constexpr std::size_t kVu0MemoryBytes = 4096;
constexpr std::size_t kVu1MemoryBytes = 16384;

class Unit {
 public:
  Unit(int index, std::size_t memoryBytes);
  ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  int Index() const { return m_index; }
  std::size_t MemoryBytes() const { return m_bytes; }
  std::size_t MemoryQuadwords() const { return m_bytes / 16; }

  // Copies in and out of the memories; a range outside the memory is a platform failure naming `what`.
  void WriteMicro(std::uint32_t offset, const void* data, std::size_t bytes, const char* what);
  void ReadMicro(std::uint32_t offset, void* data, std::size_t bytes, const char* what) const;
  void WriteData(std::uint32_t offset, const void* data, std::size_t bytes, const char* what);
  void ReadData(std::uint32_t offset, void* data, std::size_t bytes, const char* what) const;
  // Quadword `address` of data memory (checked). Inline: the programs reach their data through it.
  std::uint32_t* DataQuadword(std::uint32_t address, const char* what) {
    if (std::uint64_t{address} * 16 + 16 > m_bytes) OutsideData(address, what);
    return reinterpret_cast<std::uint32_t*>(m_data + std::size_t{address} * 16);
  }
  // Quadwords `address` to `address + quadwords - 1` of data memory, checked once as a whole.
  std::uint32_t* DataSpan(std::uint32_t address, std::uint32_t quadwords, const char* what);

  // MSCAL, MSCALF, CMSAR1, VCALLMS: runs the program whose intact image starts at micro-memory address
  // `address` (in doublewords); no intact image there is a platform failure naming `what`.
  void Start(std::uint32_t address, std::uint32_t itop, std::uint32_t top, const char* what);
  // MSCNT: runs the last program again from where it ended.
  void Continue(std::uint32_t itop, std::uint32_t top, const char* what);

  // Power-on state: memories cleared, no program run yet.
  void Reset();

 private:
  struct Checked;
  [[noreturn]] void OutsideData(std::uint32_t address, const char* what) const;
  void Run(int entry, std::uint32_t itop, std::uint32_t top);

  int m_index;
  std::size_t m_bytes;
  std::uint8_t* m_micro;
  std::uint8_t* m_data;
  std::uint64_t m_microGeneration = 1;  // bumped by every write to micro memory
  Checked* m_checked;                   // per quadword of micro memory: the image last found intact there
  void (*m_program)(MicroprogramContext&) = nullptr;
  int m_resume = 0;
};

Unit& Vu0();
Unit& Vu1();

// The EE's window on both units' memories (0x11000000-0x1100FFFF); other addresses are a platform failure.
void WriteMemory(std::uint32_t address, const void* data, std::size_t bytes);
void ReadMemory(std::uint32_t address, void* data, std::size_t bytes);

// Starting programs from the EE: VU1 through its start-address register, VU0 by the macro instruction.
void WriteCMSAR1(std::uint32_t address);
void VCALLMS(std::uint32_t address);

}  // namespace platform::vu
