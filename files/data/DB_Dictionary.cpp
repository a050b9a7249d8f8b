/*
 * Reads a schema file into type objects kept by name, which the dictionary owns. A path is first
 * split into directory, file and form; Read then enters the directory, opens the matching stream
 * and lets SerialiseData read the includes before the types, which may build on them. The set of
 * included dictionaries stands for one counted reference on each, given back by the destructor.
 * Each push on the shared directory stack is matched by a pop on every way out.
 */
#include "files/data/DB_Dictionary.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_FileHead.h"
#include "files/data/DB_Object.h"

#include <strings.h>

#include <cstring>
#include <memory>

const qorString dbDictionary::c_includeHeader = "IncludedFiles";
const qorString dbDictionary::c_blockHeader = "Dictionary";
const qorString dbDictionary::c_textFileExtension = ".tmd";
const qorString dbDictionary::c_binaryFileExtension = ".bmd";

dbDictionary::dbDictionary() : m_binary(true), m_referenceCount(0), m_iteratorValid(false) {}

dbDictionary::~dbDictionary() {
  dbDictionaryManager::Unregister(this);
  std::set<dbDictionary*> included;
  included.swap(m_includedDictionaries);
  for (dbDictionary* dictionary : included) {
    dbDictionaryManager::ReleaseDictionary(dictionary);
  }
  dbDictionaryManager::FlushUnusedDictionaries(false);
  // Parents are shared within and between dictionaries: detach before deleting.
  for (auto& entry : m_types) {
    entry.second->SetParent(nullptr);
  }
  // Both collections are detached before either is deleted, since a type in the map may have a
  // displaced one as its parent.
  for (dbObject* type : m_displacedTypes) {
    type->SetParent(nullptr);
  }
  for (auto& entry : m_types) {
    delete entry.second;
  }
  for (dbObject* type : m_displacedTypes) {
    delete type;
  }
}

namespace {

// The last `c` in `text`, found by the C library rather than a loop over every character.
std::size_t dbDictionary_FindLast(const qorString& text, char c) {
  // The length is passed, so a 0 byte inside the text does not end the search. For "a.b.c" and '.'
  // the result is 3.
  const void* found = memrchr(text.data(), c, text.size());
  return found == nullptr ? qorString::npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace

dbDictionary::PathParts dbDictionary::SplitPath(const qorString& path) {
  PathParts parts;
  qorString simplified = pkDirectory::Simplify(path);
  if (!simplified.empty() && simplified.back() == '/') {
    simplified.pop_back();
  }
  // "data/items.BMD" gives directory "data/", file "items.BMD", and both named and binary true.
  // With no slash the directory stays empty.
  const std::size_t slash = dbDictionary_FindLast(simplified, '/');
  if (slash == qorString::npos) {
    parts.file = simplified;
  } else {
    parts.directory.assign(simplified, 0, slash + 1);
    parts.file.assign(simplified, slash + 1);
  }
  // The dot may lie in a directory name: "v1.2/items" gives ".2/items", which is neither form, so
  // named stays false.
  const std::size_t dot = dbDictionary_FindLast(simplified, '.');
  if (dot == qorString::npos) return parts;
  const char* extension = simplified.c_str() + dot;
  parts.binary = strcasecmp(extension, c_binaryFileExtension.c_str()) == 0;
  parts.named = parts.binary || strcasecmp(extension, c_textFileExtension.c_str()) == 0;
  return parts;
}

dbDictionary::PathParts dbDictionary::SplitTextPath(const qorString& path) {
  // The lengths differ only when the name holds a 0 byte; then the part before it is split
  // instead.
  if (std::strlen(path.c_str()) != path.size()) return SplitPath(qorString(path.c_str()));
  return SplitPath(path);
}

qorString dbDictionary::BareName(const PathParts& parts) {
  // Only the last extension goes: "items.v2.tmd" becomes "items.v2".
  const std::size_t dot = dbDictionary_FindLast(parts.file, '.');
  return dot == qorString::npos ? parts.file : parts.file.substr(0, dot);
}

bool dbDictionary::NamesDictionaryFile(const qorString& path) {
  return NamesDictionaryFile(SplitPath(path));
}

bool dbDictionary::NamesDictionaryFile(const PathParts& parts) {
  // This judges the extension alone; the file itself may still be missing.
  if (parts.named) return true;
  // Read steps into the directory before it looks at the extension.
  pkDirectory& directories = pkDirectory::Instance();
  directories.Push(parts.directory);
  directories.Pop();
  g_lastBrindleErrorType = dbLoadError_DictionaryName;
  return false;
}

bool dbDictionary::Read(const qorString& path) {
  return Read(SplitPath(path));
}

bool dbDictionary::Read(const PathParts& parts) {
  pkDirectory& directories = pkDirectory::Instance();
  // Pushed even when the directory is empty, so every return pops exactly once, and the file is
  // opened by its name alone.
  directories.Push(parts.directory);
  if (!parts.named) {
    g_lastBrindleErrorType = dbLoadError_DictionaryName;
    directories.Pop();
    return false;
  }
  m_binary = parts.binary;
  std::unique_ptr<pkInputStream> stream;
  if (parts.binary) {
    stream.reset(new pkBinaryFileInputStream(parts.file));
  } else {
    stream.reset(new pkTextFileInputStream(parts.file));
  }
  if (!stream->Good()) {
    g_lastBrindleErrorType = dbLoadError_DictionaryOpen;
    directories.Pop();
    return false;
  }
  bool result;
  {
    pkSerialiser serialiser(*stream);
    result = SerialiseData(serialiser);
    // Taken before the pop, while the dictionary's own directory is still current. Both members
    // are set even when the content failed to load, and are still empty while the includes are
    // being read.
    m_directory = directories.Get();
    m_name = BareName(parts);
  }
  directories.Pop();
  return result;
}

bool dbDictionary::SerialiseData(pkSerialiser& serialiser) {
  if (!serialiser.Input()) {
    dbFileHead::WriteEmpty(serialiser, c_version, c_includeHeader, c_blockHeader);
    return true;
  }
  // An include that cannot be read is skipped; this dictionary still loads.
  if (!dbFileHead::Read(serialiser, c_version, dbLoadError_DictionaryVersion, c_includeHeader, m_includedDictionaries,
                        false)) {
    return false;
  }

  serialiser.BeginBlock(c_blockHeader.c_str(), nullptr);
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    // Owned here until it is kept; its base belongs to a dictionary and goes with it.
    auto dropType = [](dbObject* object) {
      object->SetParent(nullptr);
      delete object;
    };
    std::unique_ptr<dbObject, decltype(dropType)> reading(new dbObject, dropType);
    reading->SerialiseDictionaryData(serialiser, this);
    // The half-read type is detached and deleted by dropType, so its base survives.
    if (!serialiser.Good()) break;
    dbObject* type = reading.release();
    // emplace does not overwrite, so on a repeated name the earlier type moves to the displaced
    // list and lives until the destructor, while lookups find the later one.
    auto [it, inserted] = m_types.emplace(type->GetTypeName(), type);
    if (!inserted) {
      m_displacedTypes.push_back(it->second);
      it->second = type;
    }
  }
  // Checked before closing the block, so that EndBlock runs only on a good stream, and once more
  // after it because closing can fail too.
  if (!serialiser.Good()) {
    g_lastBrindleErrorType = dbLoadError_Malformed;
    return false;
  }
  serialiser.EndBlock(c_blockHeader.c_str());
  if (!serialiser.Good()) {
    g_lastBrindleErrorType = dbLoadError_Malformed;
    return false;
  }
  return true;
}

dbObject* dbDictionary::GetObject(const qorString& typeName) const {
  auto it = m_types.find(typeName);
  return it != m_types.end() ? it->second : nullptr;
}

dbObject* dbDictionary::GetFirstObject() {
  if (m_types.empty()) {
    m_iteratorValid = false;
    return nullptr;
  }
  m_iteratorName = m_types.begin()->first;
  m_iteratorValid = true;
  return m_types.begin()->second;
}

dbObject* dbDictionary::GetNextObject() {
  if (!m_iteratorValid) {
    return nullptr;
  }
  // The first name above the stored one is taken: standing on "Bow" among "Axe", "Bow" and "Cup",
  // the step gives "Cup".
  auto it = m_types.upper_bound(m_iteratorName);
  if (it == m_types.end()) {
    m_iteratorValid = false;
    return nullptr;
  }
  m_iteratorName = it->first;
  return it->second;
}

void dbDictionary::ReferenceBaseDictionary(dbDictionary* other) {
  if (other == nullptr || other == this) {
    return;
  }
  // insert reports true only for a new member, so several types with bases in the same dictionary
  // add one reference, matching the single release in the destructor.
  if (m_includedDictionaries.insert(other).second) {
    dbDictionaryManager::ReferenceDictionary(other);
  }
}
