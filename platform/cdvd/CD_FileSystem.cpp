#include "platform/cdvd/CD_FileSystem.h"

#include "platform/cdvd/CD_Image.h"

#include <cctype>
#include <cstring>

namespace platform::cdvd {
namespace {

// The primary volume descriptor and the fields of it and of directory records that the search reads.
constexpr std::uint32_t kVolumeDescriptorSector = 16;
constexpr std::size_t kRootRecordOffset = 156;
constexpr std::size_t kRecordExtent = 2;
constexpr std::size_t kRecordSize = 10;
constexpr std::size_t kRecordFlags = 25;
constexpr std::size_t kRecordNameLength = 32;
constexpr std::size_t kRecordName = 33;
constexpr std::uint8_t kRecordIsDirectory = 0x02;
// Directories larger than this are taken for a damaged image.
constexpr std::uint32_t kMaxDirectoryBytes = 1u << 20;
constexpr std::size_t kMaxComponent = 255;

struct FsEntry {
  std::uint32_t sector;
  std::uint32_t size;
  bool directory;
};

std::uint32_t FsLittle32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// `name` without its ";version".
std::size_t FsStripVersion(const char* name, std::size_t length) {
  const void* semicolon = std::memchr(name, ';', length);
  return semicolon ? static_cast<std::size_t>(static_cast<const char*>(semicolon) - name) : length;
}

bool FsSameName(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  if (aLength != bLength) return false;
  for (std::size_t i = 0; i < aLength; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The level-1 form of a name: eight characters of the base, three of the extension.
std::size_t FsLevelOneName(const char* name, std::size_t length, char* out) {
  const char* dot = static_cast<const char*>(std::memchr(name, '.', length));
  std::size_t base = dot ? static_cast<std::size_t>(dot - name) : length;
  std::size_t written = 0;
  for (std::size_t i = 0; i < base && i < 8; ++i) out[written++] = name[i];
  if (dot) {
    out[written++] = '.';
    std::size_t extension = length - base - 1;
    for (std::size_t i = 0; i < extension && i < 3; ++i) out[written++] = dot[1 + i];
  }
  return written;
}

// Looks `name` up among the records of one directory.
bool FsFindInDirectory(const FsEntry& directory, const char* name, std::size_t length, FsEntry* found) {
  if (directory.size == 0 || directory.size > kMaxDirectoryBytes) return false;
  std::uint32_t sectors = (directory.size + kSectorSize - 1) / kSectorSize;
  static std::uint8_t data[kMaxDirectoryBytes];
  if (!ReadImageSectors(directory.sector, sectors, data)) return false;

  char shortName[kMaxComponent + 1];
  std::size_t shortLength = FsLevelOneName(name, length, shortName);
  bool haveShort = false;
  FsEntry shortMatch{};
  for (std::uint32_t s = 0; s < sectors; ++s) {
    const std::uint8_t* sector = data + std::size_t{s} * kSectorSize;
    std::size_t at = 0;
    while (at + kRecordName <= kSectorSize) {
      const std::uint8_t* record = sector + at;
      std::size_t recordLength = record[0];
      if (recordLength == 0) break;
      std::size_t nameLength = record[kRecordNameLength];
      if (recordLength < kRecordName + nameLength || at + recordLength > kSectorSize) return false;
      const char* recordName = reinterpret_cast<const char*>(record + kRecordName);
      std::size_t bare = FsStripVersion(recordName, nameLength);
      FsEntry entry{FsLittle32(record + kRecordExtent), FsLittle32(record + kRecordSize),
                    (record[kRecordFlags] & kRecordIsDirectory) != 0};
      if (FsSameName(recordName, bare, name, length)) {
        *found = entry;
        return true;
      }
      if (!haveShort && FsSameName(recordName, bare, shortName, shortLength)) {
        haveShort = true;
        shortMatch = entry;
      }
      at += recordLength;
    }
  }
  if (haveShort) *found = shortMatch;
  return haveShort;
}

}  // namespace

bool SearchImageFile(const char* path, std::uint32_t* sector, std::uint32_t* size) {
  if (path == nullptr) return false;
  alignas(16) std::uint8_t descriptor[kSectorSize];
  if (!ReadImageSectors(kVolumeDescriptorSector, 1, descriptor)) return false;
  if (descriptor[0] != 1 || std::memcmp(descriptor + 1, "CD001", 5) != 0) return false;
  const std::uint8_t* root = descriptor + kRootRecordOffset;
  FsEntry current{FsLittle32(root + kRecordExtent), FsLittle32(root + kRecordSize), true};

  const char* colon = std::strchr(path, ':');
  const char* at = colon ? colon + 1 : path;
  bool any = false;
  while (*at != '\0') {
    while (*at == '\\' || *at == '/') ++at;
    if (*at == '\0') break;
    const char* end = at;
    while (*end != '\0' && *end != '\\' && *end != '/') ++end;
    std::size_t length = FsStripVersion(at, static_cast<std::size_t>(end - at));
    if (length == 0 || length > kMaxComponent) return false;
    if (!current.directory) return false;
    if (!FsFindInDirectory(current, at, length, &current)) return false;
    any = true;
    at = end;
  }
  if (!any || current.directory) return false;
  *sector = current.sector;
  *size = current.size;
  return true;
}

}  // namespace platform::cdvd
