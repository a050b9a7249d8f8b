// The disc in the drive: an ISO-9660 image file named on the command line or found in the data root, read in
// whole 2,048-byte sectors.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::cdvd {

constexpr std::uint32_t kSectorSize = 2048;

// Puts the image file at `path` in the drive, taking out any other; false when it cannot be opened.
bool InsertImage(const char* path);
void EjectImage();

bool ImageInserted();
std::uint64_t ImageSize();
// The image file's path; "" for an image in memory or an empty drive.
const char* ImagePath();

// Reads `count` sectors from `sector` on into `destination`. False, with nothing read, when the drive is
// empty or a sector lies (even in part) past the end of the image; false too on a host read error.
bool ReadImageSectors(std::uint32_t sector, std::uint32_t count, void* destination);

}  // namespace platform::cdvd
