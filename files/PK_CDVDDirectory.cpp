#include "files/PK_CDVDDirectory.h"

#include "files/PK_CDVDReader.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "platform/cdvd/CD_Drive.h"

#include <cstring>

namespace {

// The primary volume descriptor: its sector and the fields read from it.
constexpr int kCDDescriptorSector = 16;
constexpr int kCDDescriptorType = 0;
constexpr int kCDDescriptorIdentifier = 1;
constexpr int kCDDescriptorVolumeSectors = 80;
constexpr int kCDDescriptorPathTableSize = 132;
constexpr int kCDDescriptorRootExtent = 158;
constexpr int kCDDescriptorRootSize = 166;
constexpr std::uint8_t kCDPrimaryDescriptor = 1;

// Directory records.
constexpr int kCDRecordExtent = 2;
constexpr int kCDRecordSize = 10;
constexpr int kCDRecordFlags = 25;
constexpr int kCDRecordNameLength = 32;
constexpr int kCDRecordName = 33;
constexpr std::uint8_t kCDRecordIsDirectory = 0x02;

// The sector cache: 64 consecutive sectors, 128 KB.
constexpr int kCDCacheSectors = 64;
constexpr int kCDCacheAlignment = 64;

constexpr char kCDRootName[] = "cdrom0:";
constexpr int kCDMaxDirectoryName = 9;
constexpr int kCDMaxFileName = 12;
constexpr int kCDVersionSuffix = 2;  // ";1"
// Limits of the tables: 8-bit counts per directory, 16-bit indices.
constexpr int kCDMaxPerDirectory = 255;
constexpr int kCDMaxEntries = 0xFFFF;
// A file system deeper than this, or with a directory larger than this, is taken for a damaged one; the
// largest legal directory (510 records of at most 255 bytes) needs 64 sectors.
constexpr int kCDMaxDepth = 32;
constexpr int kCDMaxDirectorySectors = 128;

struct CDDatabase {
  int directoryCount = 0;
  int fileCount = 0;
  void* tables = nullptr;
  void* cache = nullptr;  // the builder's sector cache, only while it builds
  pkCDDirectoryEntry* directories = nullptr;
  pkCDFileEntry* files = nullptr;
  std::uint16_t nextDirectory = 0;
  std::uint16_t nextFile = 0;
};

CDDatabase g_pkCDDatabase;

// Requests and buffers of the builder live in static storage: their addresses travel in 32-bit fields.
pkCDReadRequest g_pkCDBuildRequest;
alignas(kCDCacheAlignment) std::uint8_t g_pkCDDescriptor[pkCDSectorSize];

std::uint32_t CDLittle32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

void CDPrint(const char* text) {
  qorPlatformOutputDebugString(text);
}

// Reads sectors through the reader, posting until the request is accepted; a failed read is fatal.
void CDReadSectors(int first, int count, void* buffer) {
  g_pkCDBuildRequest.sector = first;
  g_pkCDBuildRequest.sectorCount = count;
  g_pkCDBuildRequest.buffer = buffer;
  for (int tries = 0; !pkCDReader_PostRequest(&g_pkCDBuildRequest); ++tries) {
    if (tries == 1000000) qorFatalErrorMinimal();
  }
  if (!pkCDReader_WaitUntilRequestIsComplete(&g_pkCDBuildRequest)) qorFatalErrorMinimal();
}

// One walk over the file system: the counting pass and the building pass share it.
class CDTreeWalker {
 public:
  CDTreeWalker(std::uint8_t* cache, std::uint32_t volumeSectors) : m_cache(cache), m_volumeSectors(volumeSectors) {}

  void Count(std::uint32_t first, std::uint32_t sectors, int depth, int& directories, int& files) {
    int localDirectories = 0;
    int localFiles = 0;
    ForEachRecord(first, sectors, [&](const std::uint8_t*, bool directory, int nameLength) {
      CheckName(directory, nameLength);
      if (directory) {
        if (++localDirectories > kCDMaxPerDirectory || ++directories > kCDMaxEntries) qorFatalErrorMinimal();
      } else if (++localFiles > kCDMaxPerDirectory || ++files > kCDMaxEntries) {
        qorFatalErrorMinimal();
      }
    });
    ForEachRecord(first, sectors, [&](const std::uint8_t* record, bool directory, int) {
      if (!directory) return;
      if (depth + 1 > kCDMaxDepth) qorFatalErrorMinimal();
      Count(CDLittle32(record + kCDRecordExtent), SectorsOf(CDLittle32(record + kCDRecordSize)), depth + 1, directories,
            files);
    });
  }

  void Build(int index, std::uint32_t first, std::uint32_t sectors, int depth) {
    CDDatabase& db = g_pkCDDatabase;
    pkCDDirectoryEntry& entry = db.directories[index];
    entry.firstFile = db.nextFile;
    entry.firstSubdirectory = db.nextDirectory;
    entry.fileCount = 0;
    entry.subdirectoryCount = 0;
    ForEachRecord(first, sectors, [&](const std::uint8_t* record, bool directory, int nameLength) {
      CheckName(directory, nameLength);
      const char* name = reinterpret_cast<const char*>(record + kCDRecordName);
      if (directory) {
        if (db.nextDirectory >= db.directoryCount || entry.subdirectoryCount == kCDMaxPerDirectory)
          qorFatalErrorMinimal();
        pkCDDirectoryEntry& child = db.directories[db.nextDirectory++];
        std::memset(&child, 0, sizeof child);
        std::memcpy(child.name, name, static_cast<std::size_t>(nameLength));
        ++entry.subdirectoryCount;
      } else {
        if (db.nextFile >= db.fileCount || entry.fileCount == kCDMaxPerDirectory) qorFatalErrorMinimal();
        pkCDFileEntry& file = db.files[db.nextFile++];
        std::memset(&file, 0, sizeof file);
        file.sector = CDLittle32(record + kCDRecordExtent);
        file.size = CDLittle32(record + kCDRecordSize);
        std::memcpy(file.name, name, static_cast<std::size_t>(nameLength - kCDVersionSuffix));
        ++entry.fileCount;
      }
    });
    int child = entry.firstSubdirectory;
    ForEachRecord(first, sectors, [&](const std::uint8_t* record, bool directory, int) {
      if (!directory) return;
      if (depth + 1 > kCDMaxDepth) qorFatalErrorMinimal();
      Build(child++, CDLittle32(record + kCDRecordExtent), SectorsOf(CDLittle32(record + kCDRecordSize)), depth + 1);
    });
  }

  static std::uint32_t SectorsOf(std::uint32_t bytes) {
    return bytes / pkCDSectorSize + (bytes % pkCDSectorSize != 0 ? 1 : 0);
  }

 private:
  // Names that do not fit their fields are refused, not cut into another file's name.
  static void CheckName(bool directory, int nameLength) {
    if (directory ? nameLength > kCDMaxDirectoryName
                  : nameLength < kCDVersionSuffix || nameLength - kCDVersionSuffix > kCDMaxFileName)
      qorFatalErrorMinimal();
  }

  // The sector's bytes, from the cache; a sector outside it refills the cache from that sector on.
  const std::uint8_t* Fetch(std::uint32_t sector) {
    if (m_cacheCount > 0 && sector >= m_cacheFirst && sector - m_cacheFirst < m_cacheCount)
      return m_cache + std::size_t{sector - m_cacheFirst} * pkCDSectorSize;
    if (sector >= m_volumeSectors) qorFatalErrorMinimal();
    std::uint32_t count = m_volumeSectors - sector < kCDCacheSectors ? m_volumeSectors - sector : kCDCacheSectors;
    m_cacheCount = 0;
    CDReadSectors(static_cast<int>(sector), static_cast<int>(count), m_cache);
    m_cacheFirst = sector;
    m_cacheCount = count;
    return m_cache;
  }

  // Calls `visit(record, isDirectory, nameLength)` for each record but "." and "..". The sector is fetched
  // again for every record, since a visit may have pushed it out of the cache.
  template <typename Visit>
  void ForEachRecord(std::uint32_t first, std::uint32_t sectors, Visit visit) {
    if (sectors > kCDMaxDirectorySectors || first >= m_volumeSectors || sectors > m_volumeSectors - first)
      qorFatalErrorMinimal();
    alignas(8) std::uint8_t record[256];
    for (std::uint32_t s = 0; s < sectors; ++s) {
      int offset = 0;
      while (offset < pkCDSectorSize) {
        const std::uint8_t* at = Fetch(first + s) + offset;
        int length = at[0];
        if (length == 0) break;
        int nameLength = offset + kCDRecordName <= pkCDSectorSize ? at[kCDRecordNameLength] : 0;
        if (offset + length > pkCDSectorSize || length < kCDRecordName + nameLength || nameLength == 0)
          qorFatalErrorMinimal();
        std::memcpy(record, at, static_cast<std::size_t>(length));
        offset += length;
        if (nameLength == 1 && (record[kCDRecordName] == 0 || record[kCDRecordName] == 1)) continue;
        visit(record, (record[kCDRecordFlags] & kCDRecordIsDirectory) != 0, nameLength);
      }
    }
  }

  std::uint8_t* m_cache;
  std::uint32_t m_volumeSectors;
  std::uint32_t m_cacheFirst = 0;
  std::uint32_t m_cacheCount = 0;
};

// Compares the last component with a file entry's name: the entry's name must end where the component
// ends or reaches its ";".
bool CDFileNameMatches(const char* component, std::size_t length, const pkCDFileEntry& file) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(kCDMaxFileName); ++i) {
    char c = i < length ? component[i] : '\0';
    if (file.name[i] == '\0') return c == '\0' || c == ';';
    if (file.name[i] != c) return false;
  }
  return length == static_cast<std::size_t>(kCDMaxFileName) || component[kCDMaxFileName] == ';';
}

bool CDDirectoryNameMatches(const char* component, std::size_t length, const pkCDDirectoryEntry& directory) {
  std::size_t nameLength = strnlen(directory.name, sizeof directory.name);
  return nameLength == length && std::memcmp(directory.name, component, length) == 0;
}

}  // namespace

void pkCDReader_InitialiseSearchFile() {
  if (g_pkCDDatabase.directoryCount != 0) return;
  if (sceCdGetDiskType() == kCdDiskTypeNone) return;
  CDPrint("[CDSEARCHFILE] Building directory database.\n");

  CDReadSectors(kCDDescriptorSector, 1, g_pkCDDescriptor);
  if (g_pkCDDescriptor[kCDDescriptorType] != kCDPrimaryDescriptor ||
      std::memcmp(g_pkCDDescriptor + kCDDescriptorIdentifier, "CD001", 5) != 0)
    qorFatalErrorMinimal();
  std::uint32_t volumeSectors = CDLittle32(g_pkCDDescriptor + kCDDescriptorVolumeSectors);
  std::uint32_t rootFirst = CDLittle32(g_pkCDDescriptor + kCDDescriptorRootExtent);
  std::uint32_t rootSectors = CDTreeWalker::SectorsOf(CDLittle32(g_pkCDDescriptor + kCDDescriptorRootSize));
  int pathTableSize = static_cast<int>(CDLittle32(g_pkCDDescriptor + kCDDescriptorPathTableSize));
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Root directory sectors %d to %d\n",
                                         static_cast<int>(rootFirst), static_cast<int>(rootFirst + rootSectors) - 1));
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Path table is %d bytes\n", pathTableSize));

  CDDatabase& db = g_pkCDDatabase;
  db.cache = qorMallocRelease(kCDCacheSectors * pkCDSectorSize + kCDCacheAlignment);
  if (db.cache == nullptr) qorFatalErrorMinimal();
  auto* cache = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(db.cache) + kCDCacheAlignment - 1) &
                                                ~std::uintptr_t{kCDCacheAlignment - 1});
  CDTreeWalker walker(cache, volumeSectors);

  int directories = 1;
  int files = 0;
  walker.Count(rootFirst, rootSectors, 0, directories, files);
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Disk has %d files in %d directories.\n", files, directories));

  int directoryBytes = directories * static_cast<int>(sizeof(pkCDDirectoryEntry));
  int fileBytes = files * static_cast<int>(sizeof(pkCDFileEntry));
  db.tables = qorMallocRelease(static_cast<unsigned>(directoryBytes + fileBytes));
  if (db.tables == nullptr) qorFatalErrorMinimal();
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] %d bytes dirs, %d bytes files, %d total\n", directoryBytes,
                                         fileBytes, directoryBytes + fileBytes));
  std::memset(db.tables, 0, static_cast<std::size_t>(directoryBytes + fileBytes));
  db.directories = static_cast<pkCDDirectoryEntry*>(db.tables);
  db.files = reinterpret_cast<pkCDFileEntry*>(static_cast<std::uint8_t*>(db.tables) + directoryBytes);
  db.directoryCount = directories;
  db.fileCount = files;

  std::memset(&db.directories[0], 0, sizeof db.directories[0]);
  std::memcpy(db.directories[0].name, kCDRootName, sizeof kCDRootName);
  db.nextDirectory = 1;
  db.nextFile = 0;
  walker.Build(0, rootFirst, rootSectors, 0);

  CDPrint("[CDSEARCHFILE] Directory database complete.\n");
  qorFreeRelease(db.cache);
  db.cache = nullptr;
}

bool pkCDReader_SearchFile(const char* path, int* sector, int* size) {
  const CDDatabase& db = g_pkCDDatabase;
  if (db.directoryCount == 0 || path == nullptr) return false;
  const char* at = path;
  while (*at != '\0' && *at != '/' && *at != '\\') ++at;
  if (*at == '\0') return false;
  ++at;

  const pkCDDirectoryEntry* directory = &db.directories[0];
  for (;;) {
    const char* end = at;
    while (*end != '\0' && *end != '/' && *end != '\\') ++end;
    std::size_t length = static_cast<std::size_t>(end - at);
    if (*end != '\0') {
      const pkCDDirectoryEntry* next = nullptr;
      for (int i = 0; i < directory->subdirectoryCount && next == nullptr; ++i) {
        const pkCDDirectoryEntry& candidate = db.directories[directory->firstSubdirectory + i];
        if (CDDirectoryNameMatches(at, length, candidate)) next = &candidate;
      }
      if (next == nullptr) return false;
      directory = next;
      at = end + 1;
      continue;
    }
    for (int i = 0; i < directory->fileCount; ++i) {
      const pkCDFileEntry& file = db.files[directory->firstFile + i];
      if (CDFileNameMatches(at, length, file)) {
        *sector = static_cast<int>(file.sector);
        *size = static_cast<int>(file.size);
        return true;
      }
    }
    return false;
  }
}

int pkCDReader_GetDirectoryCount() {
  return g_pkCDDatabase.directoryCount;
}

int pkCDReader_GetFileCount() {
  return g_pkCDDatabase.fileCount;
}

const pkCDDirectoryEntry* pkCDReader_GetDirectory(int index) {
  return index >= 0 && index < g_pkCDDatabase.directoryCount ? &g_pkCDDatabase.directories[index] : nullptr;
}

const pkCDFileEntry* pkCDReader_GetFile(int index) {
  return index >= 0 && index < g_pkCDDatabase.fileCount ? &g_pkCDDatabase.files[index] : nullptr;
}

void pkCDReader_ReleaseSearchFile() {
  if (g_pkCDDatabase.tables) qorFreeRelease(g_pkCDDatabase.tables);
  if (g_pkCDDatabase.cache) qorFreeRelease(g_pkCDDatabase.cache);
  g_pkCDDatabase = CDDatabase();
}
