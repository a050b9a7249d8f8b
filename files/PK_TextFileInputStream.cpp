/*
 * Supplies the text reader with bytes from a file; the base class decodes the tokens and holds the
 * read-ahead, which the raw functions here refill and reposition.
 */
#include "files/PK_TextFileInputStream.h"

bool pkTextFileInputStream::Open(const qorString& name) {
  // Bytes still held from a file opened earlier would otherwise be delivered as the new file's.
  ResetReadAhead();
  return OpenFile(*this, name, "r");
}

bool pkTextFileInputStream::EofRaw() const {
  return m_file.Eof();
}

pkErrorCode pkTextFileInputStream::LastError() const {
  return m_file.LastError();
}

void pkTextFileInputStream::ReadRaw(void* buffer, int size) {
  ReadFile(*this, buffer, size);
}

bool pkTextFileInputStream::SeekRaw(int position) {
  SeekFile(*this, position);
  return Good();
}

int pkTextFileInputStream::TellRaw() {
  return static_cast<int>(m_file.Tell());
}

int pkTextFileInputStream::Size() {
  return static_cast<int>(m_file.Size());
}

qorString pkTextFileInputStream::FileName() const {
  return m_file.GetName();
}
