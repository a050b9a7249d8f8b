/*
 * Reads an ISO-9660 volume through a caller-supplied sector reader. Find mounts the volume first,
 * which yields the root directory's extent, then resolves the path one component at a time by
 * walking each directory's records. ForEachRecord does the walking and checks extents and record
 * lengths before using them. Mount and ForEachRecord keep the reason and place of a failure in the
 * object, and clear the reason when they start.
 */
#include "platform/cdvd/CD_Iso9660.h"

#include <cctype>
#include <cstring>

namespace platform::cdvd {
namespace {

constexpr std::uint32_t kIsoSectorSize = 2048;

// The primary volume descriptor.
constexpr std::size_t kDescriptorType = 0;
constexpr std::size_t kDescriptorIdentifier = 1;
constexpr std::size_t kDescriptorVolumeSectors = 80;
constexpr std::size_t kDescriptorPathTableSize = 132;
constexpr std::size_t kDescriptorRootRecord = 156;
constexpr std::uint8_t kPrimaryDescriptor = 1;

// Directory records, all multi-byte fields little-endian.
constexpr std::size_t kRecordExtent = 2;
constexpr std::size_t kRecordSize = 10;
constexpr std::size_t kRecordFlags = 25;
constexpr std::size_t kRecordNameLength = 32;
constexpr std::size_t kRecordName = 33;
constexpr std::uint8_t kRecordIsDirectory = 0x02;

constexpr std::size_t kMaxComponent = 255;

// Built byte by byte, so neither alignment nor host byte order matters: 00 08 00 00 gives 2,048.
std::uint32_t IsoLittle32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// `name` without its ";version".
std::size_t IsoStripVersion(const char* name, std::size_t length) {
  const void* semicolon = std::memchr(name, ';', length);
  return semicolon ? static_cast<std::size_t>(static_cast<const char*>(semicolon) - name) : length;
}

bool IsoSameName(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  if (aLength != bLength) return false;
  // The casts keep bytes of 0x80 and above valid for toupper, which must not be given other
  // negative values.
  for (std::size_t i = 0; i < aLength; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The level-1 form of a name: eight characters of the base, three of the extension.
std::size_t IsoLevelOneName(const char* name, std::size_t length, char* out) {
  // Splits at the first dot: "archive_long.text" becomes "archive_.tex". The result has at most 12
  // characters and no terminator.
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

}  // namespace

std::uint32_t Iso9660::SectorsOf(std::uint32_t bytes) {
  // Rounds up without adding first, which could overflow near the top of the range; 2,049 bytes
  // take 2 sectors.
  return bytes / kIsoSectorSize + (bytes % kIsoSectorSize != 0 ? 1 : 0);
}

// Always returns false, so a caller can record the reason and fail in one statement.
bool Iso9660::Fail(const char* what, std::uint32_t sector, std::uint32_t offset) {
  m_failure = what;
  m_failureSector = sector;
  m_failureOffset = offset;
  return false;
}

bool Iso9660::Mount() {
  m_failure = nullptr;
  const std::uint8_t* descriptor = m_reader(m_context, kVolumeDescriptorSector);
  if (descriptor == nullptr) return Fail("the volume descriptor does not read", kVolumeDescriptorSector, 0);
  if (descriptor[kDescriptorType] != kPrimaryDescriptor ||
      std::memcmp(descriptor + kDescriptorIdentifier, "CD001", 5) != 0)
    return Fail("no primary volume descriptor", kVolumeDescriptorSector, kDescriptorType);
  m_volumeSectors = IsoLittle32(descriptor + kDescriptorVolumeSectors);
  m_pathTableSize = IsoLittle32(descriptor + kDescriptorPathTableSize);
  // The root's directory record is embedded in the descriptor, so record offsets are added to its
  // start: the extent lies at 156 + 2 = 158.
  m_rootSector = IsoLittle32(descriptor + kDescriptorRootRecord + kRecordExtent);
  m_rootSize = IsoLittle32(descriptor + kDescriptorRootRecord + kRecordSize);
  return true;
}

bool Iso9660::ForEachRecord(std::uint32_t first, std::uint32_t size, RecordVisitor visit, void* context) {
  m_failure = nullptr;
  const std::uint32_t sectors = SectorsOf(size);
  if (sectors > kMaxDirectorySectors) return Fail("a directory larger than any legal one", first, 0);
  // The volume size comes from Mount, which must therefore run first. Subtracting avoids overflow
  // in first + sectors.
  if (first >= m_volumeSectors || sectors > m_volumeSectors - first)
    return Fail("a directory outside the volume", first, 0);
  IsoRecord record;
  for (std::uint32_t s = 0; s < sectors; ++s) {
    std::uint32_t offset = 0;
    while (offset < kIsoSectorSize) {
      // Fetched again for every record: a visit may have read other sectors in between.
      const std::uint8_t* bytes = m_reader(m_context, first + s);
      if (bytes == nullptr) return Fail("a directory sector does not read", first + s, offset);
      const std::uint8_t* at = bytes + offset;
      const std::uint32_t length = at[0];
      if (length == 0) break;  // the rest of the sector is padding
      // Checked before the name length is read, so that byte is known to lie inside the sector; a
      // record at offset 2,030 fails, as 2,063 exceeds 2,048.
      if (offset + kRecordName > kIsoSectorSize || offset + length > kIsoSectorSize)
        return Fail("a directory record runs past its sector", first + s, offset);
      const std::uint32_t nameLength = at[kRecordNameLength];
      // A 12-byte name needs a record of at least 45 bytes. As the record length is a single byte,
      // names that pass have at most 222 bytes.
      if (nameLength == 0 || length < kRecordName + nameLength)
        return Fail("a directory record shorter than its name", first + s, offset);
      // Advanced before the skip below; otherwise "." would be read again forever.
      offset += length;
      // "." and "..": the names 0 and 1.
      if (nameLength == 1 && (at[kRecordName] == 0 || at[kRecordName] == 1)) continue;
      record.sector = IsoLittle32(at + kRecordExtent);
      record.size = IsoLittle32(at + kRecordSize);
      record.directory = (at[kRecordFlags] & kRecordIsDirectory) != 0;
      record.nameLength = nameLength;
      std::memcpy(record.name, at + kRecordName, nameLength);
      record.name[nameLength] = '\0';
      // A visitor that stops early still counts as success, so Find tracks in its own flags
      // whether it found anything.
      if (!visit(context, record)) return true;
    }
  }
  return true;
}

bool Iso9660::Find(const char* path, IsoRecord& file) {
  if (path == nullptr || !Mount()) return false;
  // The root gets a made-up record so that the first component is handled like the later ones.
  IsoRecord current{};
  current.sector = m_rootSector;
  current.size = m_rootSize;
  current.directory = true;

  const char* colon = std::strchr(path, ':');
  // Everything up to the first colon is dropped, whatever the device name.
  const char* at = colon ? colon + 1 : path;
  bool any = false;
  while (*at != '\0') {
    while (*at == '\\' || *at == '/') ++at;
    // Trailing separators are ignored.
    if (*at == '\0') break;
    const char* end = at;
    while (*end != '\0' && *end != '\\' && *end != '/') ++end;
    const std::size_t length = IsoStripVersion(at, static_cast<std::size_t>(end - at));
    // Also refuses to go below a file: in "A.BIN/B", the second component finds that current is
    // not a directory.
    if (length == 0 || length > kMaxComponent || !current.directory) return false;

    char shortName[kMaxComponent + 1];
    const std::size_t shortLength = IsoLevelOneName(at, length, shortName);
    bool whole = false, haveShort = false;
    IsoRecord shortMatch{};
    auto look = [&](const IsoRecord& record) {
      const std::size_t bare = IsoStripVersion(record.name, record.nameLength);
      if (IsoSameName(record.name, bare, at, length)) {
        current = record;
        // A whole match ends the walk and beats any shortened match seen earlier.
        whole = true;
        return false;
      }
      // Only the first shortened match is kept, and the walk goes on in case the whole name
      // follows.
      if (!haveShort && IsoSameName(record.name, bare, shortName, shortLength)) {
        haveShort = true;
        shortMatch = record;
      }
      return true;
    };
    // A failed walk rejects the path even if a shortened match was already seen.
    if (current.size == 0 || !ForEach(current.sector, current.size, look)) return false;
    if (!whole) {
      if (!haveShort) return false;
      current = shortMatch;
    }
    any = true;
    at = end;
  }
  // A path with no components, or one ending at a directory, is no file; the output is written
  // only on success.
  if (!any || current.directory) return false;
  file = current;
  return true;
}

}  // namespace platform::cdvd
