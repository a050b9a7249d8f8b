/*
 * Serves reads from the caller's memory block through one position that Read and Seek move and
 * Tell and Eof report. Opening copies nothing and Close frees nothing, so the block must outlive
 * its use here. Writing and opening by name are refused.
 */
#include "files/PK_FileRepMemory.h"

#include <cstring>

pkFileRep_Memory::pkFileRep_Memory(const void* data, int size)
    : m_data(static_cast<const unsigned char*>(data)), m_size(size < 0 ? 0 : size), m_position(0) {}

bool pkFileRep_Memory::Open(const char*, const char*) {
  return false;
}

bool pkFileRep_Memory::Open(const void* data, int size) {
  m_data = static_cast<const unsigned char*>(data);
  m_size = size < 0 ? 0 : size;
  m_position = 0;
  return true;
}

bool pkFileRep_Memory::Close() {
  m_data = nullptr;
  m_size = 0;
  m_position = 0;
  return true;
}

int pkFileRep_Memory::Read(void* buffer, int size, int count) {
  if (size <= 0 || count <= 0 || m_data == nullptr) return 0;
  long wanted = static_cast<long>(size) * count;
  long left = m_size - m_position;
  long bytes = wanted < left ? wanted : left;
  if (bytes <= 0) return 0;
  std::memcpy(buffer, m_data + m_position, static_cast<std::size_t>(bytes));
  // The position moves by the bytes copied, while the result counts whole items: with 10 bytes
  // left, 3 items of 4 bytes copy 10 bytes and return 2.
  m_position += static_cast<int>(bytes);
  return static_cast<int>(bytes / size);
}

bool pkFileRep_Memory::Seek(long offset, pkSeekType type) {
  long target;
  switch (type) {
    case pkSeekType_Start:
      target = offset;
      break;
    case pkSeekType_End:
      target = m_size + offset;
      break;
    case pkSeekType_Current:
      target = m_position + offset;
      break;
    default:
      target = -1;
      break;
  }
  // The end itself is a valid target, where Eof holds. A refused seek leaves the position alone.
  if (target < 0 || target > m_size) {
    m_error = pkErrorCode_Seek;
    return false;
  }
  m_position = static_cast<int>(target);
  return true;
}

long pkFileRep_Memory::Tell() {
  return m_position;
}

long pkFileRep_Memory::Size() {
  return m_size;
}

bool pkFileRep_Memory::Eof() {
  return m_position >= m_size;
}

int pkFileRep_Memory::Write(const void*, int, int) {
  return 0;
}
