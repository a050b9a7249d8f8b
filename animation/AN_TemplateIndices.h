// Node record and controller indices kept in actor template data: signed 16-bit values (-1 for none) at
// byte offsets of the data block, written and read without alignment.
#pragma once
#include <cstdint>
#include <cstring>

inline void anWriteTemplateIndex(char* data, int offset, std::int16_t index) {
  std::memcpy(data + offset, &index, sizeof index);
}

inline std::int16_t anReadTemplateIndex(const char* data, int offset) {
  std::int16_t index = 0;
  std::memcpy(&index, data + offset, sizeof index);
  return index;
}
