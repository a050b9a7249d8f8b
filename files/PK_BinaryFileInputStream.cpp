/*
 * Joins the binary decoding of values to a file: opening, reading and seeking pass this stream to
 * the file helpers, while position, size, name, end and last error come from m_file.
 */
#include "files/PK_BinaryFileInputStream.h"

bool pkBinaryFileInputStream::Open(const qorString& name) {
  return OpenFile(*this, name, "rb");
}

bool pkBinaryFileInputStream::Eof() const {
  return m_file.Eof();
}

pkErrorCode pkBinaryFileInputStream::LastError() const {
  return m_file.LastError();
}

pkStream& pkBinaryFileInputStream::SerialiseData(void* buffer, int size) {
  ReadFile(*this, buffer, size);
  return *this;
}

// Reports the stream's Good() state after the seek.
bool pkBinaryFileInputStream::Seek(int position) {
  SeekFile(*this, position);
  return Good();
}

int pkBinaryFileInputStream::Tell() {
  return static_cast<int>(m_file.Tell());
}

int pkBinaryFileInputStream::Size() {
  return static_cast<int>(m_file.Size());
}

qorString pkBinaryFileInputStream::FileName() const {
  return m_file.GetName();
}
