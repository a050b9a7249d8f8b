/*
 * Moves bytes between a caller's buffer and a borrowed block through one cursor, which reads,
 * writes and seeks share and which stays within the block.
 */
#include "files/PK_MemoryStream.h"

#include <cstring>

pkMemoryStream::pkMemoryStream(void* data, int size)
    : m_start(static_cast<unsigned char*>(data)), m_current(m_start), m_end(m_start + (size > 0 ? size : 0)) {}

pkMemoryStream::~pkMemoryStream() = default;

bool pkMemoryStream::GetData(void* buffer, int size) {
  // A negative size would pass the minimum below and move the cursor backwards.
  if (size < 0) return false;
  int left = static_cast<int>(m_end - m_current);
  int bytes = size < left ? size : left;
  if (bytes > 0) std::memcpy(buffer, m_current, static_cast<std::size_t>(bytes));
  m_current += bytes;
  return bytes == size;
}

bool pkMemoryStream::SetData(const void* data, int size) {
  if (size < 0) return false;
  int left = static_cast<int>(m_end - m_current);
  // With 3 bytes left, a write of 8 stores 3, stops at the end and returns false.
  int bytes = size < left ? size : left;
  if (bytes > 0) std::memcpy(m_current, data, static_cast<std::size_t>(bytes));
  m_current += bytes;
  return bytes == size;
}

void pkMemoryStream::SeekMemory(int position) {
  if (position < 0) position = 0;
  if (position > SizeMemory()) position = SizeMemory();
  m_current = m_start + position;
}
