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

bool dbDictionary::SplitPath(const qorString& path, qorString& directory, qorString& file, bool& binary) {
  qorString simplified = pkDirectory::Simplify(path);
  if (!simplified.empty() && simplified.back() == '/') {
    simplified.pop_back();
  }
  std::size_t slash = simplified.rfind('/');
  directory = slash == qorString::npos ? qorString() : simplified.substr(0, slash + 1);
  file = slash == qorString::npos ? simplified : simplified.substr(slash + 1);
  std::size_t dot = simplified.rfind('.');
  if (dot == qorString::npos) return false;
  const char* extension = simplified.c_str() + dot;
  binary = strcasecmp(extension, c_binaryFileExtension.c_str()) == 0;
  return binary || strcasecmp(extension, c_textFileExtension.c_str()) == 0;
}

bool dbDictionary::NamesDictionaryFile(const qorString& path) {
  qorString directory, file;
  bool binary = false;
  if (SplitPath(path, directory, file, binary)) return true;
  // Read steps into the directory before it looks at the extension.
  pkDirectory& directories = pkDirectory::Instance();
  directories.Push(directory);
  directories.Pop();
  g_lastBrindleErrorType = dbLoadError_DictionaryName;
  return false;
}

bool dbDictionary::Read(const qorString& path) {
  qorString directory, file;
  bool binary = false;
  const bool named = SplitPath(path, directory, file, binary);
  pkDirectory& directories = pkDirectory::Instance();
  directories.Push(directory);
  if (!named) {
    g_lastBrindleErrorType = dbLoadError_DictionaryName;
    directories.Pop();
    return false;
  }
  m_binary = binary;
  std::unique_ptr<pkInputStream> stream;
  if (binary) {
    stream.reset(new pkBinaryFileInputStream(file));
  } else {
    stream.reset(new pkTextFileInputStream(file));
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
    m_directory = directories.Get();
    std::size_t fileDot = file.rfind('.');
    m_name = fileDot == qorString::npos ? file : file.substr(0, fileDot);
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
    if (!serialiser.Good()) break;
    dbObject* type = reading.release();
    auto [it, inserted] = m_types.emplace(type->GetTypeName(), type);
    if (!inserted) {
      m_displacedTypes.push_back(it->second);
      it->second = type;
    }
  }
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
  if (m_includedDictionaries.insert(other).second) {
    dbDictionaryManager::ReferenceDictionary(other);
  }
}
