// A bounded little-endian reader over bytes that came from outside (files, packets, RPC arguments): every
// read checks first, and a read past the end leaves the reader failed instead of reading on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform::iop {

class ByteReader {
 public:
  ByteReader(const void* data, std::size_t size) : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}

  bool Ok() const { return m_ok; }
  std::size_t Offset() const { return m_offset; }
  std::size_t Left() const { return m_ok ? m_size - m_offset : 0; }
  std::size_t Size() const { return m_size; }

  // Moves to `offset` from the start; past the end fails.
  bool Seek(std::size_t offset) {
    if (!m_ok || offset > m_size) return Fail();
    m_offset = offset;
    return true;
  }
  // Rounds the offset up to a multiple of `alignment`.
  bool Align(std::size_t alignment) { return Seek((m_offset + alignment - 1) / alignment * alignment); }
  bool Skip(std::size_t bytes) { return bytes <= Left() ? Seek(m_offset + bytes) : Fail(); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Read(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Read(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    std::uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // `bytes` raw bytes as a string (empty and failed when they are not there).
  std::string Text(std::size_t bytes) {
    if (bytes > Left()) {
      Fail();
      return std::string();
    }
    std::string text(reinterpret_cast<const char*>(m_data + m_offset), bytes);
    m_offset += bytes;
    return text;
  }
  // A fixed field of `bytes` holding a NUL-terminated name; a field without its NUL fails.
  std::string Name(std::size_t bytes) {
    const std::uint8_t* field = Bytes(bytes);
    if (field == nullptr) return std::string();
    const void* end = std::memchr(field, 0, bytes);
    if (end == nullptr) {
      Fail();
      return std::string();
    }
    return std::string(reinterpret_cast<const char*>(field),
                       static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - field));
  }
  const std::uint8_t* Bytes(std::size_t bytes) {
    if (bytes > Left()) {
      Fail();
      return nullptr;
    }
    const std::uint8_t* at = m_data + m_offset;
    m_offset += bytes;
    return at;
  }

 private:
  bool Fail() {
    m_ok = false;
    return false;
  }
  std::uint32_t Read(std::size_t bytes) {
    if (!m_ok || bytes > m_size - m_offset) {
      Fail();
      return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint32_t{m_data[m_offset + i]} << (8 * i);
    m_offset += bytes;
    return value;
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
  bool m_ok = true;
};

}  // namespace platform::iop
