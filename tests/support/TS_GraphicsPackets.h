// Builds DMA chains, VIF codes and GIF tags as quadword lists, for the tests of the graphics hardware
// models and the fuzz seeds. Addresses inside a chain are the chain's base plus a quadword index.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace ts {

constexpr std::uint32_t VifCode(std::uint32_t command, std::uint32_t num = 0, std::uint32_t immediate = 0) {
  return (command << 24) | ((num & 0xFF) << 16) | (immediate & 0xFFFF);
}

// UNPACK: vn (components - 1), vl (0: 32, 1: 16, 2: 8, 3: 5 bits), NUM, address and flags.
constexpr std::uint32_t Unpack(std::uint32_t vn, std::uint32_t vl, std::uint32_t num, std::uint32_t address,
                               bool usn = false, bool masked = false, bool flg = false) {
  return VifCode(0x60 | (masked ? 0x10 : 0) | (vn << 2) | vl, num,
                 address | (usn ? 1u << 14 : 0) | (flg ? 1u << 15 : 0));
}

constexpr std::uint64_t GifTag(std::uint32_t nloop, bool eop, std::uint32_t flg, std::uint32_t nreg, bool pre = false,
                               std::uint32_t prim = 0) {
  return std::uint64_t{nloop & 0x7FFF} | (std::uint64_t{eop} << 15) | (std::uint64_t{pre} << 46) |
         (std::uint64_t{prim & 0x7FF} << 47) | (std::uint64_t{flg} << 58) | (std::uint64_t{nreg & 15} << 60);
}

class Packets {
 public:
  explicit Packets(std::uint32_t base = 0) : m_base(base) {}

  std::uint32_t Base() const { return m_base; }
  std::uint32_t Quadwords() const { return static_cast<std::uint32_t>(m_words.size() / 4); }
  // Bus address of quadword `index` (the next one by default).
  std::uint32_t Address(std::uint32_t index) const { return m_base + index * 16; }
  std::uint32_t Next() const { return Address(Quadwords()); }
  const std::vector<std::uint32_t>& Words() const { return m_words; }
  std::uint32_t* Data() { return m_words.data(); }

  Packets& Quad(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0) {
    m_words.insert(m_words.end(), {a, b, c, d});
    return *this;
  }
  Packets& Quad64(std::uint64_t low, std::uint64_t high) {
    return Quad(static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
                static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32));
  }
  // A DMA tag: ID, QWC, ADDR (with the SPR bit in bit 31), IRQ, and the two VIF words it carries.
  Packets& Tag(std::uint32_t id, std::uint32_t qwc, std::uint32_t address = 0, std::uint32_t vif0 = 0,
               std::uint32_t vif1 = 0, bool irq = false) {
    return Quad((qwc & 0xFFFF) | (id << 28) | (irq ? 1u << 31 : 0), address, vif0, vif1);
  }
  // Words padded with zeros (VIF NOPs) to a whole quadword.
  Packets& Words(std::initializer_list<std::uint32_t> words) {
    m_words.insert(m_words.end(), words);
    while (m_words.size() % 4 != 0) m_words.push_back(0);
    return *this;
  }
  Packets& Append(const std::uint32_t* words, std::size_t count) {
    m_words.insert(m_words.end(), words, words + count);
    while (m_words.size() % 4 != 0) m_words.push_back(0);
    return *this;
  }
  // The display list's 7-quadword terminator: END with 4 quadwords, FLUSHA, a NOP with the interrupt bit,
  // then the end marker 0xAAAAAAAA (at the address D1_MADR holds when the interrupt arrives).
  Packets& Terminator() {
    Tag(7, 4);
    Quad(0).Quad(0x13000000).Quad(0x80000000).Quad(0);
    Quad(0xAAAAAAAA, 0x11111111, 0x11111111, 0x11111111);
    return Quad(0x11111111, 0x11111111, 0x11111111, 0x11111111);
  }
  // Copies the quadwords to `base` (which must be where they were built for).
  void CopyTo(void* destination) const {
    // An empty list has no storage to copy from (data() may be null).
    if (!m_words.empty()) std::memcpy(destination, m_words.data(), m_words.size() * 4);
  }

 private:
  std::uint32_t m_base;
  std::vector<std::uint32_t> m_words;
};

}  // namespace ts
