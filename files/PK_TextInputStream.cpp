#include "files/PK_TextInputStream.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTextTokenBuffer = pkTextInputStream::kMaximumTokenLength + 1;
constexpr int kTextBoolBuffer = 6;  // "false" and its 0 byte
constexpr const char kTextTrue[] = "true";
constexpr const char kTextFalse[] = "false";

}  // namespace

bool pkTextInputStream::Eof() const {
  return m_aheadNext < m_aheadFill ? false : EofRaw();
}

void pkTextInputStream::DropReadAhead() {
  if (m_aheadFill == 0) return;
  const int position = m_aheadStart + m_aheadNext;
  const bool partlyRead = m_aheadNext < m_aheadFill;
  m_aheadFill = 0;
  m_aheadNext = 0;
  if (partlyRead) SeekRaw(position);
}

bool pkTextInputStream::GetByteRefilling(char& c) {
  DropReadAhead();
  const bool wasGood = m_good;
  m_good = true;
  const int start = TellRaw();
  const int size = Size();
  int chunk = size - start < kReadAheadBytes ? size - start : kReadAheadBytes;
  if (start < m_slowUntil && chunk > m_slowPiece) chunk = m_slowPiece;
  while (chunk > 1) {
    if (chunk > m_aheadCapacity) {
      m_ahead.reset(new char[static_cast<std::size_t>(chunk) + 1]);
      m_aheadCapacity = chunk;
    }
    ReadRaw(m_ahead.get(), chunk);
    if (m_good && TellRaw() == start + chunk) {
      m_ahead[chunk] = 0;
      m_good = wasGood;
      m_aheadStart = start;
      m_aheadFill = chunk;
      m_aheadNext = 1;
      c = m_ahead[0];
      // Whole pieces: the next one may be larger.
      if (m_slowPiece < kReadAheadBytes / 2) m_slowPiece *= 2;
      return true;
    }
    // Line ends were translated (or the data ended early) within these bytes: the stretch is read in pieces
    // small enough to come out whole, the byte that is translated alone.
    m_good = true;
    SeekRaw(start);
    if (m_slowUntil < start + chunk) m_slowUntil = start + chunk;
    chunk /= 2;
    m_slowPiece = chunk;
  }
  ReadRaw(&c, 1);
  m_slowPiece = 2;
  const bool read = m_good;
  m_good = wasGood && read;
  return read;
}

pkStream& pkTextInputStream::SerialiseData(void* buffer, int size) {
  if (size <= 0 || m_aheadFill == 0) {
    ReadRaw(buffer, size);
    return *this;
  }
  const int held = m_aheadFill - m_aheadNext;
  if (size <= held) {
    std::memcpy(buffer, m_ahead.get() + m_aheadNext, static_cast<std::size_t>(size));
    m_aheadNext += size;
    return *this;
  }
  // The stream below stands at the end of the read-ahead: the rest comes straight from it.
  std::memcpy(buffer, m_ahead.get() + m_aheadNext, static_cast<std::size_t>(held));
  m_aheadFill = 0;
  m_aheadNext = 0;
  ReadRaw(static_cast<char*>(buffer) + held, size - held);
  return *this;
}

bool pkTextInputStream::Seek(int position) {
  if (m_aheadFill > 0 && position >= m_aheadStart && position - m_aheadStart <= m_aheadFill) {
    m_aheadNext = position - m_aheadStart;
    return true;
  }
  m_aheadFill = 0;
  m_aheadNext = 0;
  return SeekRaw(position);
}

int pkTextInputStream::Tell() {
  return m_aheadFill > 0 ? m_aheadStart + m_aheadNext : TellRaw();
}

bool pkTextInputStream::ReadToken(char* token, int capacity, bool keepNewLine) {
  const char* held;
  int heldLength;
  if (PeekHeldToken(held, heldLength, capacity - 1)) {
    std::memcpy(token, held, static_cast<std::size_t>(heldLength));
    token[heldLength] = 0;
    SkipHeldToken(held, heldLength, keepNewLine);
    return true;
  }
  if (m_aheadNext < m_aheadFill) {
    // Too long, its first `capacity` characters held: it fails as the loop below would, past them.
    const char* const start = HeldTokenStart();
    if (m_ahead.get() + m_aheadFill - start >= capacity && HeldTokenEnd(start, start + capacity) == start + capacity) {
      std::memcpy(token, start, static_cast<std::size_t>(capacity - 1));
      token[capacity - 1] = 0;
      m_aheadNext = static_cast<int>(start - m_ahead.get()) + capacity;
      SetGood(false);
      return false;
    }
  }
  char c;
  do {
    if (!GetByte(c)) {
      token[0] = 0;
      return true;
    }
  } while (pkIsTextSpace(c));

  int length = 0;
  for (;;) {
    if (length == capacity - 1) {
      token[length] = 0;
      SetGood(false);
      return false;
    }
    token[length++] = c;
    const int before = keepNewLine ? Position() : 0;
    if (!GetByte(c)) break;
    if (pkIsTextSpace(c)) {
      if (c == '\n' && keepNewLine) SetPosition(before);
      break;
    }
  }
  token[length] = 0;
  return true;
}

// The value is cut to 32 bits whatever the field: text cannot express more.
std::int32_t pkTextInputStream::ReadSigned() {
  char token[kTextTokenBuffer];
  if (!ReadToken(token, kTextTokenBuffer, true)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::strtol(token, nullptr, 0)));
}

std::uint32_t pkTextInputStream::ReadUnsigned() {
  char token[kTextTokenBuffer];
  if (!ReadToken(token, kTextTokenBuffer, true)) return 0;
  return static_cast<std::uint32_t>(std::strtoul(token, nullptr, 0));
}

pkStream& pkTextInputStream::Serialise(char& value) {
  value = static_cast<char>(ReadSigned());
  return *this;
}

pkStream& pkTextInputStream::Serialise(signed char& value) {
  value = static_cast<signed char>(ReadSigned());
  return *this;
}

pkStream& pkTextInputStream::Serialise(unsigned char& value) {
  value = static_cast<unsigned char>(ReadUnsigned());
  return *this;
}

pkStream& pkTextInputStream::Serialise(short& value) {
  value = static_cast<short>(ReadSigned());
  return *this;
}

pkStream& pkTextInputStream::Serialise(unsigned short& value) {
  value = static_cast<unsigned short>(ReadUnsigned());
  return *this;
}

pkStream& pkTextInputStream::Serialise(int& value) {
  value = ReadSigned();
  return *this;
}

pkStream& pkTextInputStream::Serialise(unsigned int& value) {
  value = ReadUnsigned();
  return *this;
}

pkStream& pkTextInputStream::Serialise(long& value) {
  value = ReadSigned();
  return *this;
}

pkStream& pkTextInputStream::Serialise(unsigned long& value) {
  // Widened with its sign, as the 32-bit value it was cut to.
  value = static_cast<unsigned long>(static_cast<long>(static_cast<std::int32_t>(ReadUnsigned())));
  return *this;
}

// The same syntax as atof reads, rounded once, straight to the nearest float: through a double, a decimal a
// hair past the point halfway between two floats would round to that point first and then, as a tie, to even,
// which may be the wrong way; and a double beyond the float range has no float to be converted to.
pkStream& pkTextInputStream::Serialise(float& value) {
  char token[kTextTokenBuffer];
  value = ReadToken(token, kTextTokenBuffer, true) ? std::strtof(token, nullptr) : 0.0f;
  return *this;
}

pkStream& pkTextInputStream::Serialise(double& value) {
  char token[kTextTokenBuffer];
  value = ReadToken(token, kTextTokenBuffer, true) ? std::atof(token) : 0.0;
  return *this;
}

pkStream& pkTextInputStream::Serialise(bool& value) {
  // The character that ends a bool is consumed, newline included.
  char token[kTextBoolBuffer];
  if (!ReadToken(token, kTextBoolBuffer, false)) return *this;
  if (std::strcmp(token, kTextTrue) == 0) {
    value = true;
  } else if (std::strcmp(token, kTextFalse) == 0) {
    value = false;
  } else {
    SetGood(false);
  }
  return *this;
}

pkStream& pkTextInputStream::Serialise(void* buffer, int size) {
  if (size != 0) return SerialiseData(buffer, size);
  ReadToken(static_cast<char*>(buffer), kWordBufferSize, true);
  return *this;
}
