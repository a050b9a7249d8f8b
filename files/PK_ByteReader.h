// The one reader of little-endian binary fields in the engine: bytes held in memory with a count of what is
// left. Every read checks first, so a damaged length or offset can never take it past the end; a read that
// does not fit gives 0 and leaves the reader failed.
#pragma once
#include <cstddef>
#include <cstdint>

class pkByteReader {
 public:
  pkByteReader(const void* data, std::size_t size) : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}

  std::size_t Offset() const { return m_offset; }
  std::size_t Left() const { return m_size - m_offset; }
  // True once any read or skip did not fit.
  bool Failed() const { return m_failed; }

  // Sequential reads from the current offset.
  std::uint32_t Read8() { return Take(1) ? m_data[m_offset - 1] : 0; }
  std::uint32_t Read16() { return Take(2) ? Little16(m_data + m_offset - 2) : 0; }
  std::uint32_t Read32() { return Take(4) ? Little32(m_data + m_offset - 4) : 0; }
  bool Skip(std::size_t bytes) { return Take(bytes); }
  bool ReadBytes(void* to, std::size_t bytes) {
    if (!Take(bytes)) return false;
    for (std::size_t i = 0; i < bytes; ++i) static_cast<std::uint8_t*>(to)[i] = m_data[m_offset - bytes + i];
    return true;
  }

  // Fields of a fixed record at `at` bytes from the start, without moving.
  std::uint32_t U16At(std::size_t at) { return Fits(at, 2) ? Little16(m_data + at) : 0; }
  std::uint32_t U32At(std::size_t at) { return Fits(at, 4) ? Little32(m_data + at) : 0; }

 private:
  static std::uint32_t Little16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
  }
  static std::uint32_t Little32(const std::uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }

  bool Fits(std::size_t at, std::size_t bytes) {
    const bool fits = at <= m_size && bytes <= m_size - at;
    if (!fits) m_failed = true;
    return fits;
  }
  bool Take(std::size_t bytes) {
    if (bytes > Left()) {
      m_failed = true;
      return false;
    }
    m_offset += bytes;
    return true;
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
  bool m_failed = false;
};
