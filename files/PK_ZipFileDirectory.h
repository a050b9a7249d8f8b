// The process-wide name table of every open zip archive: a tree of upper-case path components whose leaves
// name the archive and the local-header offset of a member. Archives register their members when they open
// and remove them when they close; for a name that several archives hold, the one opened last wins, and
// closing it brings back the copy of the archive opened before.
#pragma once
#include "files/PK_ZipInfo.h"
#include "foundation/support/QOR_String.h"

struct pkZipDirRec;

class pkZipFileDirectory {
 public:
  static pkZipFileDirectory& GetDirectory();

  // When set, lookups put the current directory in front of the name (set once "gmd.zip" is open).
  void UseCurrentPath(bool use) { m_useCurrentPath = use; }
  bool AddPath() const { return m_useCurrentPath; }

  // `name` is upper-case with "/" separators; a name ending with "/" is a directory entry and is ignored.
  void AddEntry(const char* name, pkZipArchive* archive, int offset);
  // `name` as normalised by FixSlashes.
  pkZipInfo GetArchive(const char* name) const;
  // Removes the archive's members from a list and its subtrees, and the directories left empty.
  static void DeleteRecord(pkZipDirRec** list, pkZipDirRec* parent, const pkZipArchive* archive);
  void DeleteArchive(const pkZipArchive* archive) { DeleteRecord(&m_first, nullptr, archive); }

  // Normalises a name for lookups: upper case, "/" separators, no leading "/", no "//".
  static qorString FixSlashes(const qorString& name);

 private:
  pkZipFileDirectory() = default;

  bool m_useCurrentPath = false;
  pkZipDirRec* m_first = nullptr;
};
