/*
 * Holds at most one disc image, either an open file or a borrowed block of memory, in process-wide
 * state. Inserting replaces the previous image, and ReadImageSectors serves both kinds after one
 * shared range check.
 */
#include "platform/cdvd/CD_Image.h"

#include "platform/cdvd/CD_Image_Testing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::cdvd {
namespace {

int g_imageFile = -1;
// Non-null selects the memory path in ReadImageSectors; the bytes belong to the caller and are
// never freed here.
const std::uint8_t* g_imageMemory = nullptr;
std::uint64_t g_imageSize = 0;
bool g_imageInserted = false;
char g_imagePath[4096] = "";

}  // namespace

bool InsertImage(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat info {};
  if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(file);
    return false;
  }
  // Ejected only once the new file has passed its checks, so a failed insert leaves the old image
  // in place.
  EjectImage();
  g_imageFile = file;
  g_imageSize = static_cast<std::uint64_t>(info.st_size);
  g_imageInserted = true;
  // A path over 4,095 bytes is stored cut short; reads use the open descriptor, not this text.
  std::snprintf(g_imagePath, sizeof g_imagePath, "%s", path);
  return true;
}

void InsertImageFromMemory(const void* data, std::size_t size) {
  EjectImage();
  g_imageMemory = static_cast<const std::uint8_t*>(data);
  g_imageSize = size;
  g_imageInserted = true;
}

void EjectImage() {
  if (g_imageFile >= 0) close(g_imageFile);
  g_imageFile = -1;
  g_imageMemory = nullptr;
  g_imageSize = 0;
  g_imageInserted = false;
  g_imagePath[0] = '\0';
}

bool ImageInserted() {
  return g_imageInserted;
}

std::uint64_t ImageSize() {
  return g_imageSize;
}

const char* ImagePath() {
  return g_imagePath;
}

bool ReadImageSectors(std::uint32_t sector, std::uint32_t count, void* destination) {
  if (!g_imageInserted || destination == nullptr) return false;
  std::uint64_t offset = std::uint64_t{sector} * kSectorSize;
  std::uint64_t bytes = std::uint64_t{count} * kSectorSize;
  // Comparing with the space left avoids overflow in a sum. In a 5,000-byte image, sector 2 starts
  // at 4,096 with 904 bytes left, so it is refused.
  if (offset > g_imageSize || bytes > g_imageSize - offset) return false;
  if (g_imageMemory != nullptr) {
    std::memcpy(destination, g_imageMemory + offset, bytes);
    return true;
  }
  auto* to = static_cast<std::uint8_t*>(destination);
  while (bytes > 0) {
    ssize_t got = pread(g_imageFile, to, bytes, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended early, for instance because it shrank after insertion; earlier
    // bytes may already be in the destination.
    if (got <= 0) return false;
    to += got;
    offset += static_cast<std::uint64_t>(got);
    bytes -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace platform::cdvd
