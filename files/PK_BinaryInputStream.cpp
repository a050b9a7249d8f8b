/*
 * Turns each typed read into one SerialiseData call for the value's own size, so a derived stream
 * supplies only the source of the bytes. The exceptions are bool, read through a byte, and the
 * buffer form, which with size 0 reads a terminated word.
 */
#include "files/PK_BinaryInputStream.h"

// The host is little-endian like the console, so every value is its bytes as stored.
pkStream& pkBinaryInputStream::Serialise(char& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(signed char& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(unsigned char& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(short& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(unsigned short& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(int& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(unsigned int& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(long& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(unsigned long& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(float& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(double& value) {
  return SerialiseData(&value, sizeof value);
}

pkStream& pkBinaryInputStream::Serialise(bool& value) {
  // Signed on purpose: 1 gives true, while 0x80 is -128 and gives false.
  signed char byte = 0;
  SerialiseData(&byte, 1);
  value = byte > 0;
  return *this;
}

pkStream& pkBinaryInputStream::Serialise(void* buffer, int size) {
  if (size != 0) return SerialiseData(buffer, size);
  // A word: the bytes up to and including a 0 byte.
  char* word = static_cast<char*>(buffer);
  for (int length = 0;; ++length) {
    char c = 0;
    // A failed read ends the word just as a 0 byte does, so the buffer is terminated either way.
    if (!ReadByte(c) || c == 0) {
      word[length] = 0;
      break;
    }
    // Checked after the 0 byte, so kWordBufferSize - 1 characters still fit; one more is consumed,
    // dropped and fails the stream.
    if (length == kWordBufferSize - 1) {
      word[length] = 0;
      SetGood(false);
      break;
    }
    word[length] = c;
  }
  return *this;
}
