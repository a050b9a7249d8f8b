// An open zip archive. Opening scans the archive from its first byte and registers every member in the
// global name table; from then on pkFile::Open finds the members by name. Deflated members are inflated
// whole when opened; stored members are read in place from the archive's file.
#pragma once
#include "files/PK_ZipInfo.h"

class pkFile;

class pkZipArchive {
 public:
  // Opens the archive file by name like any other file (so also from inside another open archive). With a
  // second path both copies are opened and read as one file with two alternatives.
  pkZipArchive(const char* path, const char* secondPath);
  // Over a file that is already open; the archive takes the file.
  explicit pkZipArchive(pkFile* file);
  ~pkZipArchive();
  pkZipArchive(const pkZipArchive&) = delete;
  pkZipArchive& operator=(const pkZipArchive&) = delete;

  bool IsArchiveOpen() const { return m_file != nullptr; }
  // Members its central directory registered (directory entries not counted).
  int GetMemberCount() const { return m_memberCount; }

  // Opens the member that `info` names for reading. A deflated member comes back inflated in `buffer`
  // (allocated with qorMallocRelease; the caller frees it); a stored member leaves `buffer` null and the
  // archive's file standing at its data. `size` is the uncompressed size. False when the member is damaged:
  // its data does not decode to its size or fails its CRC-32.
  bool Open(pkZipInfo& info, int& size, unsigned char*& buffer, const char* name);

 private:
  void Scan();

  pkFile* m_file;
  int m_memberCount = 0;
};
