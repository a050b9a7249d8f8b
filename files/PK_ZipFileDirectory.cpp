#include "files/PK_ZipFileDirectory.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"

#include <cctype>
#include <cstring>
#include <vector>

// One path component; its name follows the record in the same allocation.
struct pkZipDirRec {
  pkZipDirRec* next;
  int value;  // kZipDirectoryValue for a directory, else the member's local header offset
  union {
    pkZipDirRec* child;     // directory: first record inside it
    pkZipArchive* archive;  // member: the archive that holds it
  };

  char* Name() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

constexpr int kZipDirectoryValue = -1;

pkZipDirRec* pkZipFileDirectory_NewRecord(const char* name, std::size_t length, pkZipDirRec* next) {
  auto* record = static_cast<pkZipDirRec*>(qorMallocRelease(static_cast<unsigned>(sizeof(pkZipDirRec) + length + 1)));
  if (record == nullptr) qorFatalErrorMinimal();
  record->next = next;
  record->value = kZipDirectoryValue;
  record->child = nullptr;
  std::memcpy(record->Name(), name, length);
  record->Name()[length] = 0;
  return record;
}

bool pkZipFileDirectory_NameIs(pkZipDirRec* record, const char* name, std::size_t length) {
  return std::strncmp(record->Name(), name, length) == 0 && record->Name()[length] == 0;
}

// The first record of a list with the name that is a directory (or a member).
pkZipDirRec* pkZipFileDirectory_Find(pkZipDirRec* list, const char* name, std::size_t length, bool directory) {
  for (pkZipDirRec* record = list; record; record = record->next) {
    if ((record->value == kZipDirectoryValue) == directory && pkZipFileDirectory_NameIs(record, name, length)) {
      return record;
    }
  }
  return nullptr;
}

}  // namespace

pkZipFileDirectory& pkZipFileDirectory::GetDirectory() {
  static pkZipFileDirectory directory;
  return directory;
}

void pkZipFileDirectory::AddEntry(const char* name, pkZipArchive* archive, int offset) {
  std::size_t length = std::strlen(name);
  if (length == 0 || name[length - 1] == '/') return;
  pkZipDirRec** list = &m_first;
  const char* component = name;
  for (const char* slash; (slash = std::strchr(component, '/')) != nullptr; component = slash + 1) {
    std::size_t componentLength = static_cast<std::size_t>(slash - component);
    pkZipDirRec* directory = pkZipFileDirectory_Find(*list, component, componentLength, true);
    if (directory == nullptr) {
      directory = pkZipFileDirectory_NewRecord(component, componentLength, *list);
      *list = directory;
    }
    list = &directory->child;
  }
  // A new member record goes in front of any the name already has, so the archive opened last wins and an
  // earlier archive's copy comes back when this one closes.
  pkZipDirRec* member = pkZipFileDirectory_NewRecord(component, std::strlen(component), *list);
  member->value = offset;
  member->archive = archive;
  *list = member;
}

pkZipInfo pkZipFileDirectory::GetArchive(const char* name) const {
  pkZipInfo info;
  pkZipDirRec* list = m_first;
  const char* component = name;
  for (const char* slash; (slash = std::strchr(component, '/')) != nullptr; component = slash + 1) {
    pkZipDirRec* directory =
        pkZipFileDirectory_Find(list, component, static_cast<std::size_t>(slash - component), true);
    if (directory == nullptr) return info;
    list = directory->child;
  }
  pkZipDirRec* member = pkZipFileDirectory_Find(list, component, std::strlen(component), false);
  if (member) {
    info.archive = member->archive;
    info.localHeaderOffset = member->value;
  }
  return info;
}

void pkZipFileDirectory::DeleteRecord(pkZipDirRec** list, pkZipDirRec*, const pkZipArchive* archive) {
  // Depth-first without recursion (member names may nest deeply): each entry is the link to the record of
  // a list still to be looked at; a directory is unlinked once its own list is done and left empty.
  std::vector<pkZipDirRec**> links;
  links.push_back(list);
  while (!links.empty()) {
    pkZipDirRec* record = *links.back();
    if (record == nullptr) {
      links.pop_back();
      if (links.empty()) break;
      pkZipDirRec** parentLink = links.back();
      pkZipDirRec* directory = *parentLink;
      if (directory->child == nullptr) {
        *parentLink = directory->next;
        qorFreeRelease(directory);
      } else {
        links.back() = &directory->next;
      }
      continue;
    }
    if (record->value != kZipDirectoryValue) {
      if (record->archive == archive) {
        *links.back() = record->next;
        qorFreeRelease(record);
      } else {
        links.back() = &record->next;
      }
      continue;
    }
    links.push_back(&record->child);
  }
}

qorString pkZipFileDirectory::FixSlashes(const qorString& name) {
  qorString fixed;
  fixed.reserve(name.size());
  for (char c : name) {
    c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '/' && (fixed.empty() || fixed.back() == '/')) continue;
    fixed += c;
  }
  return fixed;
}
