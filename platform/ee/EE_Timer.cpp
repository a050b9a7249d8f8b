/*
 * Models a timer whose count advances by being read, not by elapsed time.
 */
#include "platform/ee/EE_Timer.h"

namespace platform::ee {

namespace {

constexpr std::uint32_t kCountEnable = 0x80;
// The count register is 16 bits wide.
constexpr std::uint32_t kCountMask = 0xFFFF;

std::uint32_t s_mode = 0;
std::uint32_t s_count = 0;

}  // namespace

void WriteTimer0Mode(std::uint32_t mode) {
  s_mode = mode;
  s_count = 0;
}

std::uint32_t ReadTimer0Mode() {
  return s_mode;
}

std::uint32_t ReadTimer0Count() {
  // The first read after a mode write gives 1, and 0xFFFF wraps to 0.
  if ((s_mode & kCountEnable) != 0) s_count = (s_count + 1) & kCountMask;
  return s_count;
}

}  // namespace platform::ee
