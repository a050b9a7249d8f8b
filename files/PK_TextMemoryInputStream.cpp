/*
 * Feeds the text reader from a memory block, with the memory stream's position serving as the one
 * the read-ahead is measured by.
 */
#include "files/PK_TextMemoryInputStream.h"

// An input stream never writes into its block.
pkTextMemoryInputStream::pkTextMemoryInputStream(const void* data, int size, bool translateLineEnds)
    : pkTextMemoryStream(const_cast<void*>(data), size, translateLineEnds) {}

bool pkTextMemoryInputStream::EofRaw() const {
  return EofMemory();
}

void pkTextMemoryInputStream::ReadRaw(void* buffer, int size) {
  // GetByteRefilling relies on the bad state to notice a chunk that came up short.
  if (!GetData(buffer, size)) SetGood(false);
}

bool pkTextMemoryInputStream::SeekRaw(int position) {
  SeekMemory(position);
  return true;
}

int pkTextMemoryInputStream::TellRaw() {
  return TellMemory();
}

int pkTextMemoryInputStream::Size() {
  return SizeMemory();
}

qorString pkTextMemoryInputStream::FileName() const {
  return kStreamName;
}
