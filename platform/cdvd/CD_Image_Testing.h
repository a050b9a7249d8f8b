// The drive's test entry point: a disc image held in memory.
// Kept out of the door: only tests and fuzz targets call it.
#pragma once
#include "platform/cdvd/CD_Image.h"

#include <cstddef>

namespace platform::cdvd {

// Puts `size` bytes at `data` in the drive as the image; the caller keeps them alive until it is taken out.
void InsertImageFromMemory(const void* data, std::size_t size);

}  // namespace platform::cdvd
