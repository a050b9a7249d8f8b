#include "game/ui/GM_FixSlashes.h"

#include "files/PK_ZipFileDirectory.h"

// The disc's archive directory names its files the same way.
std::string FixSlashes(const std::string& path) {
  return pkZipFileDirectory::FixSlashes(qorString(path.c_str())).c_str();
}
