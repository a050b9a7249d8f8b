/*
 * Fields are assembled byte by byte as little-endian values and then reversed if the swap flag is
 * set, so the result does not depend on the host's byte order. Failure is kept in the stream's
 * good flag, which callers check after reading.
 */
#include "graphics/device/GX_IFFParser.h"

#include "files/PK_Stream.h"

// 0x11223344 becomes 0x44332211; applying it twice restores the value.
std::uint32_t IFFParser::Swap(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

IFFParser::Form IFFParser::GetForm() {
  Form form{};
  form.identifier = ReadUInt32();
  form.size = ReadUInt32();
  form.type = ReadUInt32();
  return form;
}

std::uint32_t IFFParser::ReadUInt32() {
  std::uint8_t b[4] = {};
  // A short read gives 0, just as a stored zero does; Good() tells them apart.
  if (!ReadUInt8(b, 4)) return 0;
  const std::uint32_t value = b[0] | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
                              static_cast<std::uint32_t>(b[3]) << 24;
  return m_swap ? Swap(value) : value;
}

bool IFFParser::ReadUInt8(void* destination, int count) {
  if (count <= 0) return count == 0 && m_stream->Good();
  m_stream->SerialiseData(destination, count);
  return m_stream->Good();
}

// With an unknown size the bounds test is passed over and the seek alone decides.
bool IFFParser::Skip(std::uint32_t count) {
  const int at = m_stream->Tell();
  const int size = m_stream->Size();
  if (at < 0 || (size >= 0 && count > static_cast<std::uint32_t>(size - at))) {
    m_stream->SetGood(false);
    return false;
  }
  if (!m_stream->Seek(at + static_cast<int>(count))) m_stream->SetGood(false);
  return m_stream->Good();
}

bool IFFParser::Good() const {
  return m_stream->Good();
}

int IFFParser::Tell() const {
  return m_stream->Tell();
}

int IFFParser::Size() const {
  return m_stream->Size();
}
