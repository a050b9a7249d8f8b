// The disc's ISO-9660 file system, the one reader of it: the primary volume descriptor, the directory records
// of a directory (checked against their sector and the volume before use) and the search of a file by path.
// Sectors come from a reader the caller gives: the drive's image, or the disc reader's requests.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::cdvd {

// One directory record, the name as it stands on the disc (a file's with its ";1").
struct IsoRecord {
  std::uint32_t sector;
  std::uint32_t size;
  bool directory;
  std::size_t nameLength;
  char name[256];
};

class Iso9660 {
 public:
  // The bytes of one 2,048-byte sector, or null when it cannot be read. They stay valid until the next call.
  using SectorReader = const std::uint8_t* (*)(void* context, std::uint32_t sector);
  // Gets each record of a directory but "." and ".."; false stops the walk.
  using RecordVisitor = bool (*)(void* context, const IsoRecord& record);

  static constexpr std::uint32_t kVolumeDescriptorSector = 16;
  // The largest legal directory (510 records of at most 255 bytes) needs 64 sectors; past twice that a
  // directory is taken for a damaged one.
  static constexpr std::uint32_t kMaxDirectorySectors = 128;

  Iso9660(SectorReader reader, void* context) : m_reader(reader), m_context(context) {}

  // Reads the primary volume descriptor; false when sector 16 holds none.
  bool Mount();
  std::uint32_t VolumeSectors() const { return m_volumeSectors; }
  std::uint32_t RootSector() const { return m_rootSector; }
  std::uint32_t RootSize() const { return m_rootSize; }
  std::uint32_t PathTableSize() const { return m_pathTableSize; }

  // Visits the records of the directory at `sector`, `size` bytes long. False when the directory lies outside
  // the volume or is too large, a sector does not read, or a record is damaged (runs past its sector, is
  // shorter than its name, has no name); Failure() then says which and where.
  bool ForEachRecord(std::uint32_t sector, std::uint32_t size, RecordVisitor visit, void* context);
  template <typename Visit>
  bool ForEach(std::uint32_t sector, std::uint32_t size, Visit& visit) {
    return ForEachRecord(
        sector, size, [](void* c, const IsoRecord& r) { return (*static_cast<Visit*>(c))(r); }, &visit);
  }

  // Finds a file by its path: an optional device ("cdrom0:"), components separated by "\" or "/", an
  // optional ";1" on the last. Case does not matter, and a component not found whole is looked for in its
  // level-1 form (eight characters of the base, three of the extension).
  bool Find(const char* path, IsoRecord& file);

  // What the last failed walk met, and where: null after a walk that did not fail.
  const char* Failure() const { return m_failure; }
  std::uint32_t FailureSector() const { return m_failureSector; }
  std::uint32_t FailureOffset() const { return m_failureOffset; }

  static std::uint32_t SectorsOf(std::uint32_t bytes);

 private:
  bool Fail(const char* what, std::uint32_t sector, std::uint32_t offset);

  SectorReader m_reader;
  void* m_context;
  std::uint32_t m_volumeSectors = 0;
  std::uint32_t m_rootSector = 0;
  std::uint32_t m_rootSize = 0;
  std::uint32_t m_pathTableSize = 0;
  const char* m_failure = nullptr;
  std::uint32_t m_failureSector = 0;
  std::uint32_t m_failureOffset = 0;
};

}  // namespace platform::cdvd
