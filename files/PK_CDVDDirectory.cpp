/*
 * Builds an in-memory index of the disc's files and answers path lookups from it. A walker mounts
 * the disc, counts the whole tree, and then walks it again to fill tables allocated to exactly
 * that size; its sector reads go through the disc reader, which must already be enabled. Lookups
 * then step from the root entry through consecutive runs of subdirectories to a run of files. The
 * walker and the lookups share one global database, and a non-zero directory count marks it as
 * present.
 */
#include "files/PK_CDVDDirectory.h"

#include "files/PK_CDVDReader.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "platform/cdvd/CD_Drive.h"
#include "platform/cdvd/CD_Iso9660.h"

#include <cstring>

namespace {

// The sector cache: 64 consecutive sectors, 128 KB.
constexpr int kCDCacheSectors = 64;
// Read destinations must be aligned to 64 bytes, as the disc reader's request demands.
constexpr int kCDCacheAlignment = 64;

constexpr char kCDRootName[] = "cdrom0:";
constexpr int kCDMaxDirectoryName = 9;
constexpr int kCDMaxFileName = 12;
constexpr int kCDVersionSuffix = 2;  // ";1"
// Limits of the tables: 8-bit counts per directory, 16-bit indices.
constexpr int kCDMaxPerDirectory = 255;
constexpr int kCDMaxEntries = 0xFFFF;
// A file system deeper than this is taken for a damaged one.
constexpr int kCDMaxDepth = 32;

// `tables` owns one block that holds the directories followed by the files; `directories` and
// `files` only point into it. The two `next` fields are the builder's cursors, the index of the
// next free entry in each table.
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
// Receives the volume descriptor, which is read before the sector cache exists.
alignas(kCDCacheAlignment) std::uint8_t g_pkCDDescriptor[pkCDSectorSize];

void CDPrint(const char* text) {
  qorPlatformOutputDebugString(text);
}

// Reads sectors through the reader, posting until the request is accepted; a failed read is fatal.
void CDReadSectors(int first, int count, void* buffer) {
  g_pkCDBuildRequest.sector = first;
  g_pkCDBuildRequest.sectorCount = count;
  g_pkCDBuildRequest.buffer = buffer;
  // A post is refused while too many requests are pending or when the send fails, so it is
  // repeated; the bound turns an endless refusal into a fatal error.
  for (int tries = 0; !pkCDReader_PostRequest(&g_pkCDBuildRequest); ++tries) {
    if (tries == 1000000) qorFatalErrorMinimal();
  }
  if (!pkCDReader_WaitUntilRequestIsComplete(&g_pkCDBuildRequest)) qorFatalErrorMinimal();
}

using platform::cdvd::Iso9660;
using platform::cdvd::IsoRecord;

// One walk over the file system: the counting pass and the building pass share it. The disc's records are
// read by the file system reader, its sectors come from the cache.
class CDTreeWalker {
 public:
  // The walker's own address is the context handed to FetchSector, so a walker must not be copied
  // or moved.
  CDTreeWalker() : m_disc(FetchSector, this) {}

  // Reads the volume descriptor, a sector on its own; a disc without one is fatal.
  void Mount() {
    if (!m_disc.Mount()) Damaged();
  }
  // Directory sectors go through the cache from here on.
  void SetCache(std::uint8_t* cache) { m_cache = cache; }
  const Iso9660& Disc() const { return m_disc; }

  // Adds the contents of one directory and of everything below it to the totals. The per-directory
  // counts start afresh in each call, while `directories` and `files` run on through the
  // recursion.
  void Count(std::uint32_t first, std::uint32_t size, int depth, int& directories, int& files) {
    int localDirectories = 0;
    int localFiles = 0;
    auto count = [&](const IsoRecord& record) {
      CheckName(record);
      if (record.directory) {
        // The 256th subdirectory of one directory is fatal, because the entry's count is a single
        // byte.
        if (++localDirectories > kCDMaxPerDirectory || ++directories > kCDMaxEntries) qorFatalErrorMinimal();
      } else if (++localFiles > kCDMaxPerDirectory || ++files > kCDMaxEntries) {
        qorFatalErrorMinimal();
      }
      return true;
    };
    Walk(first, size, count);
    auto descend = [&](const IsoRecord& record) {
      if (!record.directory) return true;
      // The root has depth 0, so depth 32 is still accepted and 33 is fatal. This also ends the
      // recursion on a disc whose directory records lead back to a parent.
      if (depth + 1 > kCDMaxDepth) qorFatalErrorMinimal();
      // The nested walk can refill the sector cache, so what is needed from the record is passed
      // by value.
      Count(record.sector, record.size, depth + 1, directories, files);
      return true;
    };
    Walk(first, size, descend);
  }

  // Fills the entry at `index`, whose name the parent's pass has already stored. All direct
  // children get their entries before any of them is descended into, which keeps them consecutive.
  // With A and B in the root and C in A, the root takes 0, A 1, B 2 and C 3; descending into A at
  // once would put C between A and B.
  void Build(int index, std::uint32_t first, std::uint32_t size, int depth) {
    CDDatabase& db = g_pkCDDatabase;
    pkCDDirectoryEntry& entry = db.directories[index];
    entry.firstFile = db.nextFile;
    entry.firstSubdirectory = db.nextDirectory;
    entry.fileCount = 0;
    entry.subdirectoryCount = 0;
    auto add = [&](const IsoRecord& record) {
      CheckName(record);
      if (record.directory) {
        // The tables were sized by the counting pass, so a second walk that finds more entries
        // than the first must stop before it writes past them.
        if (db.nextDirectory >= db.directoryCount || entry.subdirectoryCount == kCDMaxPerDirectory)
          qorFatalErrorMinimal();
        pkCDDirectoryEntry& child = db.directories[db.nextDirectory++];
        // Clearing first supplies the 0 byte after the name, which is copied without one.
        std::memset(&child, 0, sizeof child);
        std::memcpy(child.name, record.name, record.nameLength);
        ++entry.subdirectoryCount;
      } else {
        if (db.nextFile >= db.fileCount || entry.fileCount == kCDMaxPerDirectory) qorFatalErrorMinimal();
        pkCDFileEntry& file = db.files[db.nextFile++];
        std::memset(&file, 0, sizeof file);
        file.sector = record.sector;
        file.size = record.size;
        // "MAIN.ELF;1" has 10 characters and is stored as the 8 of "MAIN.ELF". A 12-character name
        // fills the field and has no 0 byte.
        std::memcpy(file.name, record.name, record.nameLength - kCDVersionSuffix);
        ++entry.fileCount;
      }
      return true;
    };
    Walk(first, size, add);
    // The second walk meets the subdirectories in the order in which the first gave them entries,
    // so counting up from the first index pairs each record with its own entry.
    int child = entry.firstSubdirectory;
    auto descend = [&](const IsoRecord& record) {
      if (!record.directory) return true;
      if (depth + 1 > kCDMaxDepth) qorFatalErrorMinimal();
      Build(child++, record.sector, record.size, depth + 1);
      return true;
    };
    Walk(first, size, descend);
  }

 private:
  template <typename Visit>
  void Walk(std::uint32_t first, std::uint32_t size, Visit& visit) {
    // The visitors return true to go on and stop only through a fatal error, so a false result
    // here means that the file system could not be read.
    if (!m_disc.ForEach(first, size, visit)) Damaged();
  }

  [[noreturn]] void Damaged() {
    CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Damaged file system at sector %u offset %u: %s\n",
                                           m_disc.FailureSector(), m_disc.FailureOffset(), m_disc.Failure()));
    qorFatalErrorMinimal();
  }

  // Names that do not fit their fields are refused, not cut into another file's name.
  static void CheckName(const IsoRecord& record) {
    const int nameLength = static_cast<int>(record.nameLength);
    // A directory name of 9 characters leaves room for its 0 byte; a file name may have 14 with
    // its version. The lower bound of 2 keeps the length from wrapping round when Build subtracts
    // the version.
    if (record.directory ? nameLength > kCDMaxDirectoryName
                         : nameLength < kCDVersionSuffix || nameLength - kCDVersionSuffix > kCDMaxFileName)
      qorFatalErrorMinimal();
  }

  // The sector's bytes, from the cache; a sector outside it refills the cache from that sector on.
  static const std::uint8_t* FetchSector(void* context, std::uint32_t sector) {
    auto& self = *static_cast<CDTreeWalker*>(context);
    // Without a cache only the descriptor sector can be served; any other gets null.
    if (self.m_cache == nullptr) {
      if (sector != Iso9660::kVolumeDescriptorSector) return nullptr;
      CDReadSectors(static_cast<int>(sector), 1, g_pkCDDescriptor);
      return g_pkCDDescriptor;
    }
    // The lower bound is tested first because the subtraction is unsigned. With 64 sectors cached
    // from 100, sector 163 is found at byte 63 * 2048 = 129024, and sector 164 causes a refill.
    if (self.m_cacheCount > 0 && sector >= self.m_cacheFirst && sector - self.m_cacheFirst < self.m_cacheCount)
      return self.m_cache + std::size_t{sector - self.m_cacheFirst} * pkCDSectorSize;
    const std::uint32_t volume = self.m_disc.VolumeSectors();
    if (sector >= volume) return nullptr;
    // Stops the read at the end of the volume: sector 990 of 1000 fetches 10 sectors, not 64.
    std::uint32_t count = volume - sector < kCDCacheSectors ? volume - sector : kCDCacheSectors;
    // The cache counts as empty while its bytes are being replaced.
    self.m_cacheCount = 0;
    CDReadSectors(static_cast<int>(sector), static_cast<int>(count), self.m_cache);
    self.m_cacheFirst = sector;
    self.m_cacheCount = count;
    return self.m_cache;
  }

  std::uint8_t* m_cache = nullptr;
  Iso9660 m_disc;
  std::uint32_t m_cacheFirst = 0;
  std::uint32_t m_cacheCount = 0;
};

// Compares the last component with a file entry's name: the entry's name must end where the component
// ends or reaches its ";".
bool CDFileNameMatches(const char* component, std::size_t length, const pkCDFileEntry& file) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(kCDMaxFileName); ++i) {
    // Past its end the component reads as 0 bytes, so a shorter component fails on the next
    // character of the entry's name.
    char c = i < length ? component[i] : '\0';
    // "MAIN.ELF;1" and "MAIN.ELF" both match the entry "MAIN.ELF", while "MAIN.ELF2" does not.
    // What follows the ";" is not compared.
    if (file.name[i] == '\0') return c == '\0' || c == ';';
    if (file.name[i] != c) return false;
  }
  // Reached only when all 12 characters matched, so the component has at least 12, and index 12 is
  // read only when it is longer.
  return length == static_cast<std::size_t>(kCDMaxFileName) || component[kCDMaxFileName] == ';';
}

// Lengths must be equal and the bytes identical, so case matters and a directory takes no ";"
// suffix.
bool CDDirectoryNameMatches(const char* component, std::size_t length, const pkCDDirectoryEntry& directory) {
  std::size_t nameLength = strnlen(directory.name, sizeof directory.name);
  return nameLength == length && std::memcmp(directory.name, component, length) == 0;
}

}  // namespace

void pkCDReader_InitialiseSearchFile() {
  // A database that is already there is kept; pkCDReader_ReleaseSearchFile must come first for a
  // rebuild.
  if (g_pkCDDatabase.directoryCount != 0) return;
  if (sceCdGetDiskType() == kCdDiskTypeNone) return;
  CDPrint("[CDSEARCHFILE] Building directory database.\n");

  CDTreeWalker walker;
  // Mounting comes before SetCache: the descriptor is fetched by the path without a cache, and the
  // cached path needs the volume size that the descriptor gives.
  walker.Mount();
  const std::uint32_t rootFirst = walker.Disc().RootSector();
  const std::uint32_t rootSize = walker.Disc().RootSize();
  const std::uint32_t rootSectors = Iso9660::SectorsOf(rootSize);
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Root directory sectors %d to %d\n",
                                         static_cast<int>(rootFirst), static_cast<int>(rootFirst + rootSectors) - 1));
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Path table is %d bytes\n",
                                         static_cast<int>(walker.Disc().PathTableSize())));

  CDDatabase& db = g_pkCDDatabase;
  // The 64 extra bytes leave room to round the start up, for example from 0x1010 to 0x1040.
  // `db.cache` keeps the unrounded address, the one that must be freed.
  db.cache = qorMallocRelease(kCDCacheSectors * pkCDSectorSize + kCDCacheAlignment);
  if (db.cache == nullptr) qorFatalErrorMinimal();
  walker.SetCache(reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(db.cache) + kCDCacheAlignment - 1) &
                                                  ~std::uintptr_t{kCDCacheAlignment - 1}));

  // The root has no record in a parent directory, so it is counted here.
  int directories = 1;
  int files = 0;
  walker.Count(rootFirst, rootSize, 0, directories, files);
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] Disk has %d files in %d directories.\n", files, directories));

  int directoryBytes = directories * static_cast<int>(sizeof(pkCDDirectoryEntry));
  int fileBytes = files * static_cast<int>(sizeof(pkCDFileEntry));
  // For 10 directories and 100 files this is 160 + 2000 = 2160 bytes, with the files starting at
  // byte 160. Directory entries are 16 bytes, so the file entries behind them stay aligned for
  // their 32-bit fields.
  db.tables = qorMallocRelease(static_cast<unsigned>(directoryBytes + fileBytes));
  if (db.tables == nullptr) qorFatalErrorMinimal();
  CDPrint(qorInternal::FormatDebugString("[CDSEARCHFILE] %d bytes dirs, %d bytes files, %d total\n", directoryBytes,
                                         fileBytes, directoryBytes + fileBytes));
  std::memset(db.tables, 0, static_cast<std::size_t>(directoryBytes + fileBytes));
  db.directories = static_cast<pkCDDirectoryEntry*>(db.tables);
  db.files = reinterpret_cast<pkCDFileEntry*>(static_cast<std::uint8_t*>(db.tables) + directoryBytes);
  // Build checks its cursors against these counts, so they are set before it runs.
  db.directoryCount = directories;
  db.fileCount = files;

  std::memset(&db.directories[0], 0, sizeof db.directories[0]);
  std::memcpy(db.directories[0].name, kCDRootName, sizeof kCDRootName);
  // Entry 0 is the root, and Build takes its first subdirectory index from this cursor.
  db.nextDirectory = 1;
  db.nextFile = 0;
  walker.Build(0, rootFirst, rootSize, 0);

  CDPrint("[CDSEARCHFILE] Directory database complete.\n");
  qorFreeRelease(db.cache);
  db.cache = nullptr;
}

// Follows a path such as "cdrom0:\DATA\MAIN.ELF;1": the device is skipped without being checked,
// DATA is sought among the root's subdirectories and the last component among DATA's files.
// `sector` and `size` are written only when the file is found.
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
    // A separator after the component means that it names a directory; only the last one is
    // compared with files.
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

// Null for an index outside the table. The entry belongs to the database and is gone after
// pkCDReader_ReleaseSearchFile.
const pkCDDirectoryEntry* pkCDReader_GetDirectory(int index) {
  return index >= 0 && index < g_pkCDDatabase.directoryCount ? &g_pkCDDatabase.directories[index] : nullptr;
}

const pkCDFileEntry* pkCDReader_GetFile(int index) {
  return index >= 0 && index < g_pkCDDatabase.fileCount ? &g_pkCDDatabase.files[index] : nullptr;
}

// One free covers both tables, since they share a block. The reset brings the directory count back
// to 0, which lets the database be built again.
void pkCDReader_ReleaseSearchFile() {
  if (g_pkCDDatabase.tables) qorFreeRelease(g_pkCDDatabase.tables);
  if (g_pkCDDatabase.cache) qorFreeRelease(g_pkCDDatabase.cache);
  g_pkCDDatabase = CDDatabase();
}
