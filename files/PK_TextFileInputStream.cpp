#include "files/PK_TextFileInputStream.h"

bool pkTextFileInputStream::Open(const qorString& name) {
  return OpenFile(*this, name, "r");
}

bool pkTextFileInputStream::Eof() const {
  return m_file.Eof();
}

pkErrorCode pkTextFileInputStream::LastError() const {
  return m_file.LastError();
}

pkStream& pkTextFileInputStream::SerialiseData(void* buffer, int size) {
  ReadFile(*this, buffer, size);
  return *this;
}

bool pkTextFileInputStream::Seek(int position) {
  SeekFile(*this, position);
  return Good();
}

int pkTextFileInputStream::Tell() {
  return static_cast<int>(m_file.Tell());
}

int pkTextFileInputStream::Size() {
  return static_cast<int>(m_file.Size());
}

qorString pkTextFileInputStream::FileName() const {
  return m_file.GetName();
}
