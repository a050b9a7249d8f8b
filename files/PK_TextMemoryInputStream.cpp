#include "files/PK_TextMemoryInputStream.h"

// An input stream never writes into its block.
pkTextMemoryInputStream::pkTextMemoryInputStream(const void* data, int size, bool translateLineEnds)
    : pkTextMemoryStream(const_cast<void*>(data), size, translateLineEnds) {}

bool pkTextMemoryInputStream::Eof() const {
  return EofMemory();
}

pkStream& pkTextMemoryInputStream::SerialiseData(void* buffer, int size) {
  if (!GetData(buffer, size)) SetGood(false);
  return *this;
}

bool pkTextMemoryInputStream::Seek(int position) {
  SeekMemory(position);
  return true;
}

int pkTextMemoryInputStream::Tell() {
  return TellMemory();
}

int pkTextMemoryInputStream::Size() {
  return SizeMemory();
}

qorString pkTextMemoryInputStream::FileName() const {
  return kStreamName;
}
