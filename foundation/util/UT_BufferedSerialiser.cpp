#include "foundation/util/UT_BufferedSerialiser.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/support/QOR_MemoryManager.h"

#include <memory>

utBufferedSerialiser::utBufferedSerialiser(const qorString& fileName, Mode mode, bool fromRoot)
    : m_serialiser(nullptr),
      m_binaryStream(nullptr),
      m_textStream(nullptr),
      m_buffer(nullptr),
      m_size(0),
      m_good(false) {
  // The buffer and the streams come from the top of the normal pool, away from longer-lived blocks.
  qorMemoryManager::SetAllocateHigh(true);
  pkFile file;
  if (fromRoot) {
    pkDirectory::Instance().Push("/");
    file.Open(fileName.c_str(), "rb");
    pkDirectory::Instance().Pop();
  } else {
    file.Open(fileName.c_str(), "rb");
  }
  if (file.LastError() == 0) {
    const long size = file.Size();
    if (size > 0 && size <= 0x7FFFFFFF) {
      m_size = static_cast<int>(size);
      // Held here until the serialiser is made: a file it refuses (no signature) ends through the fatal path
      // inside this constructor, and a harness that survives that must get the buffer and stream back.
      std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(m_size)]);
      // A short read would leave the tail of the buffer unread: the file counts as unreadable.
      if (file.Read(buffer.get(), 1, m_size) == m_size) {
        if (mode == Mode_Binary) {
          std::unique_ptr<pkBinaryMemoryInputStream> stream(new pkBinaryMemoryInputStream(buffer.get(), m_size));
          m_serialiser = new pkSerialiser(*stream);
          m_binaryStream = stream.release();
        } else {
          std::unique_ptr<pkTextMemoryInputStream> stream(new pkTextMemoryInputStream(buffer.get(), m_size, false));
          m_serialiser = new pkSerialiser(*stream);
          m_textStream = stream.release();
        }
        m_good = true;
      }
      m_buffer = buffer.release();
    }
  }
  qorMemoryManager::SetAllocateHigh(false);
  file.Close();
}

utBufferedSerialiser::~utBufferedSerialiser() {
  delete m_serialiser;
  m_serialiser = nullptr;
  delete m_binaryStream;
  m_binaryStream = nullptr;
  delete m_textStream;
  m_textStream = nullptr;
  delete[] m_buffer;
}
