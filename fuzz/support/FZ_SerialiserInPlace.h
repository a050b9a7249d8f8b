// A serialiser over the fuzz input in the form its first byte chooses (low bit: binary), built in place so
// that a run that ends in a fatal error can still be taken down. Header-only.
#pragma once
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"

#include <cstddef>
#include <cstdint>
#include <new>

class fzSerialiserInPlace {
 public:
  // Clears what the last run left; call before each run.
  void Clear() {
    m_stream = nullptr;
    m_serialiser = nullptr;
  }
  // Over the bytes after the first.
  pkSerialiser& Open(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* body = size > 0 ? data + 1 : data;
    const int length = size > 0 ? static_cast<int>(size - 1) : 0;
    if (size > 0 && (data[0] & 1))
      m_stream = new (m_binary) pkBinaryMemoryInputStream(body, length);
    else
      m_stream = new (m_text) pkTextMemoryInputStream(body, length, false);
    m_serialiser = new (m_bytes) pkSerialiser(*m_stream);
    return *m_serialiser;
  }
  // Takes down what the run built, however it ended.
  void Close() {
    if (m_serialiser) m_serialiser->~pkSerialiser();
    if (m_stream) m_stream->~pkStream();
    Clear();
  }

 private:
  alignas(pkBinaryMemoryInputStream) unsigned char m_binary[sizeof(pkBinaryMemoryInputStream)];
  alignas(pkTextMemoryInputStream) unsigned char m_text[sizeof(pkTextMemoryInputStream)];
  alignas(pkSerialiser) unsigned char m_bytes[sizeof(pkSerialiser)];
  pkStream* m_stream = nullptr;
  pkSerialiser* m_serialiser = nullptr;
};
