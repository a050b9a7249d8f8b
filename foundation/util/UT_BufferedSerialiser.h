// Reads a whole data file into memory with one read and offers a block serialiser over it, binary or text.
#pragma once
#include "foundation/support/QOR_String.h"

class pkSerialiser;
class pkBinaryMemoryInputStream;
class pkTextMemoryInputStream;

class utBufferedSerialiser {
 public:
  // 0 reads the buffer as a binary block stream, any other value as a text block stream.
  enum Mode {
    Mode_Binary = 0,
    Mode_Text = 1,
  };

  // `fromRoot`: the name is taken from the root directory rather than the current one.
  utBufferedSerialiser(const qorString& fileName, Mode mode, bool fromRoot);
  ~utBufferedSerialiser();
  utBufferedSerialiser(const utBufferedSerialiser&) = delete;
  utBufferedSerialiser& operator=(const utBufferedSerialiser&) = delete;

  bool IsGood() const { return m_good; }
  // Null when the file could not be read.
  pkSerialiser* GetSerialiser() const { return m_serialiser; }

 private:
  pkSerialiser* m_serialiser;
  pkBinaryMemoryInputStream* m_binaryStream;
  pkTextMemoryInputStream* m_textStream;
  char* m_buffer;
  int m_size;
  bool m_good;
};
