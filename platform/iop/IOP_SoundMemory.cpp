/*
 * Claims the zeroed 2 MiB once at construction and frees it through the deleter; the allocator is
 * given only the range above the reserved start.
 */
#include "platform/iop/IOP_SoundMemory.h"

#include "platform/ee/EE_Process.h"

#include <cstdlib>

namespace platform::iop::sound {

void SoundMemory::FreeBytesDeleter::operator()(std::uint8_t* bytes) const {
  std::free(bytes);
}

SoundMemory::SoundMemory()
    : m_bytes(static_cast<std::uint8_t*>(std::calloc(kSize, 1))), m_blocks(kReserved, kSize - kReserved) {
  if (!m_bytes) platform::ee::Fail("iop: no host memory for the 2 MiB of sound memory");
}

}  // namespace platform::iop::sound
