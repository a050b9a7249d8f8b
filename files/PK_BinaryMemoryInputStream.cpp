/*
 * Feeds the binary decoder from a block of memory through the memory stream's position and size.
 * When GetData cannot serve a read, the stream stops being good, which is how callers of the typed
 * reads learn of it.
 */
#include "files/PK_BinaryMemoryInputStream.h"

// An input stream never writes into its block.
pkBinaryMemoryInputStream::pkBinaryMemoryInputStream(const void* data, int size)
    : pkMemoryStream(const_cast<void*>(data), size) {}

bool pkBinaryMemoryInputStream::Eof() const {
  return EofMemory();
}

pkStream& pkBinaryMemoryInputStream::SerialiseData(void* buffer, int size) {
  if (!GetData(buffer, size)) SetGood(false);
  return *this;
}

bool pkBinaryMemoryInputStream::Seek(int position) {
  SeekMemory(position);
  return true;
}

int pkBinaryMemoryInputStream::Tell() {
  return TellMemory();
}

int pkBinaryMemoryInputStream::Size() {
  return SizeMemory();
}

qorString pkBinaryMemoryInputStream::FileName() const {
  return kStreamName;
}
