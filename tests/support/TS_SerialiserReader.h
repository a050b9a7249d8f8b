// A block serialiser over bytes that it keeps alive, in the binary or the text form: what tests read their
// written fixtures through. Header-only.
#pragma once
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"

#include <memory>
#include <string>

namespace ts {

class SerialiserReader {
 public:
  SerialiserReader(const std::string& bytes, bool binary) : m_bytes(bytes) {
    if (binary) {
      m_stream = std::make_unique<pkBinaryMemoryInputStream>(m_bytes.data(), static_cast<int>(m_bytes.size()));
    } else {
      m_stream = std::make_unique<pkTextMemoryInputStream>(m_bytes.data(), static_cast<int>(m_bytes.size()), false);
    }
    m_serialiser = std::make_unique<pkSerialiser>(*m_stream);
  }
  pkSerialiser& operator*() { return *m_serialiser; }
  pkSerialiser* operator->() { return m_serialiser.get(); }
  pkStream& Stream() { return *m_stream; }

 private:
  std::string m_bytes;
  std::unique_ptr<pkStream> m_stream;
  std::unique_ptr<pkSerialiser> m_serialiser;
};

}  // namespace ts
