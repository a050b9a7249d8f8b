/*
 * Looks a path up in the inserted image by giving Iso9660 a reader that fetches one sector at a
 * time into a stack buffer.
 */
#include "platform/cdvd/CD_FileSystem.h"

#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Iso9660.h"

namespace platform::cdvd {
namespace {

const std::uint8_t* FsImageSector(void* buffer, std::uint32_t sector) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  return ReadImageSectors(sector, 1, bytes) ? bytes : nullptr;
}

}  // namespace

bool SearchImageFile(const char* path, std::uint32_t* sector, std::uint32_t* size) {
  alignas(16) std::uint8_t buffer[kSectorSize];
  Iso9660 disc(FsImageSector, buffer);
  IsoRecord file;
  // On failure the caller's sector and size are left unwritten.
  if (!disc.Find(path, file)) return false;
  *sector = file.sector;
  *size = file.size;
  return true;
}

}  // namespace platform::cdvd
