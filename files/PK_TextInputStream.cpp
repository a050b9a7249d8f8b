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

bool pkTextInputStream_IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool pkTextInputStream::ReadToken(char* token, int capacity, bool keepNewLine) {
  char c;
  do {
    if (!ReadByte(c)) {
      token[0] = 0;
      return true;
    }
  } while (pkTextInputStream_IsSpace(c));

  int length = 0;
  for (;;) {
    if (length == capacity - 1) {
      token[length] = 0;
      SetGood(false);
      return false;
    }
    token[length++] = c;
    int before = keepNewLine ? Tell() : 0;
    if (!ReadByte(c)) break;
    if (pkTextInputStream_IsSpace(c)) {
      if (c == '\n' && keepNewLine) Seek(before);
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

pkStream& pkTextInputStream::Serialise(float& value) {
  char token[kTextTokenBuffer];
  value = ReadToken(token, kTextTokenBuffer, true) ? static_cast<float>(std::atof(token)) : 0.0f;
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
