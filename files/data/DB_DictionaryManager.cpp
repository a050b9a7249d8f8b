#include "files/data/DB_DictionaryManager.h"

#include "files/PK_Directory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace dbDictionaryManagerState {

// Never destroyed, so that databases and dictionaries that outlive the static destructors still find them.
template <class T>
T& Persistent() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* object = new (storage) T();
  return *object;
}

std::set<dbDictionary*>& Dictionaries() {
  return Persistent<std::set<dbDictionary*>>();
}
std::set<dbDatabase*>& Databases() {
  return Persistent<std::set<dbDatabase*>>();
}
// Bare names of the dictionaries being read, outermost first.
std::vector<qorString>& Reading() {
  return Persistent<std::vector<qorString>>();
}

bool s_enableFlush = true;
bool s_flushing = false;
// Dictionaries read so far for the outermost load in progress.
int s_includesFollowed = 0;

// The loaded dictionary of that bare name.
dbDictionary* Loaded(const qorString& bareName) {
  for (dbDictionary* dictionary : Dictionaries()) {
    if (qorStringCompareNoCase(dictionary->GetName(), bareName) == 0) {
      return dictionary;
    }
  }
  return nullptr;
}

}  // namespace dbDictionaryManagerState

namespace dbdm = dbDictionaryManagerState;

void dbDictionaryManager::Startup(bool enableFlush) {
  dbdm::s_enableFlush = enableFlush;
}

void dbDictionaryManager::Shutdown() {
  std::set<dbDictionary*>& dictionaries = dbdm::Dictionaries();
  // Every dictionary goes, referenced or not: nobody may release a reference afterwards.
  for (dbDatabase* database : dbdm::Databases()) {
    database->ForgetDictionaries();
  }
  for (dbDictionary* dictionary : dictionaries) {
    dictionary->ForgetIncludedDictionaries();
  }
  while (!dictionaries.empty()) {
    dbDictionary* dictionary = *std::prev(dictionaries.end());
    dictionaries.erase(std::prev(dictionaries.end()));
    delete dictionary;
  }
  dbdm::Databases().clear();
  dbdm::Reading().clear();
  dbdm::s_flushing = false;
}

dbDictionary* dbDictionaryManager::LoadDictionary(const qorString& path) {
  dbDictionary::PathParts parts = dbDictionary::SplitTextPath(path);
  const qorString bareName = dbDictionary::BareName(parts);
  if (dbDictionary* loaded = dbdm::Loaded(bareName)) {
    ReferenceDictionary(loaded);
    return loaded;
  }
  // A dictionary that includes itself, directly or through others, would be read without end.
  std::vector<qorString>& reading = dbdm::Reading();
  if (reading.empty()) dbdm::s_includesFollowed = 0;
  // Includes that fan out (a dictionary naming others that each name many more) are bounded in all, not
  // only in depth.
  if (static_cast<int>(reading.size()) >= c_maxIncludeDepth || ++dbdm::s_includesFollowed > c_maxIncludesPerLoad) {
    g_lastBrindleErrorType = dbLoadError_Malformed;
    return nullptr;
  }
  for (const qorString& name : reading) {
    if (qorStringCompareNoCase(name, bareName) == 0) {
      g_lastBrindleErrorType = dbLoadError_Malformed;
      return nullptr;
    }
  }
  // The file itself is looked for under the whole name.
  if (std::strlen(path.c_str()) != path.size()) parts = dbDictionary::SplitPath(path);
  if (!dbDictionary::NamesDictionaryFile(parts)) return nullptr;
  // Owned here until it has loaded; the reading list gives its name back however the read ends.
  std::unique_ptr<dbDictionary> reader(new dbDictionary);
  struct ReadingGuard {
    std::vector<qorString>& list;
    ~ReadingGuard() { list.pop_back(); }
  };
  reading.push_back(bareName);
  bool loaded;
  {
    ReadingGuard guard{reading};
    loaded = reader->Read(parts);
  }
  if (!loaded) return nullptr;
  dbDictionary* dictionary = reader.release();
  dbdm::Dictionaries().insert(dictionary);
  ReferenceDictionary(dictionary);
  return dictionary;
}

dbDictionary* dbDictionaryManager::GetDictionary(const qorString& path) {
  return dbdm::Loaded(dbDictionary::BareName(dbDictionary::SplitTextPath(path)));
}

dbObject* dbDictionaryManager::GetObject(const qorString& typeName, dbDictionary** owner) {
  for (dbDictionary* dictionary : dbdm::Dictionaries()) {
    if (dbObject* type = dictionary->GetObject(typeName)) {
      if (owner != nullptr) {
        *owner = dictionary;
      }
      return type;
    }
  }
  if (owner != nullptr) {
    *owner = nullptr;
  }
  return nullptr;
}

dbDictionary* dbDictionaryManager::FindDictionary(const dbObject* object) {
  dbDictionary* owner = nullptr;
  GetObject(object->GetTypeName(), &owner);
  return owner;
}

void dbDictionaryManager::ReferenceDictionary(dbDictionary* dictionary) {
  ++dictionary->m_referenceCount;
}

void dbDictionaryManager::ReleaseDictionary(dbDictionary* dictionary) {
  --dictionary->m_referenceCount;
}

void dbDictionaryManager::FlushUnusedDictionaries(bool force) {
  if (!(dbdm::s_enableFlush || force) || dbdm::s_flushing) {
    // A flush started by a dictionary that an outer flush is deleting: the outer sweep goes on.
    return;
  }
  dbdm::s_flushing = true;
  std::set<dbDictionary*>& dictionaries = dbdm::Dictionaries();
  for (;;) {
    auto unused = dictionaries.begin();
    while (unused != dictionaries.end() && (*unused)->m_referenceCount > 0) {
      ++unused;
    }
    if (unused == dictionaries.end()) {
      break;
    }
    dbDictionary* dictionary = *unused;
    dictionaries.erase(unused);
    delete dictionary;
  }
  dbdm::s_flushing = false;
}

bool dbDictionaryManager::IsLoaded(const dbDictionary* dictionary) {
  return dbdm::Dictionaries().count(const_cast<dbDictionary*>(dictionary)) != 0;
}

void dbDictionaryManager::Unregister(dbDictionary* dictionary) {
  dbdm::Dictionaries().erase(dictionary);
}

void dbDictionaryManager::AddDatabase(dbDatabase* database) {
  dbdm::Databases().insert(database);
}

void dbDictionaryManager::RemoveDatabase(dbDatabase* database) {
  dbdm::Databases().erase(database);
}

const std::set<dbDictionary*>& dbDictionaryManager::GetDictionaries() {
  return dbdm::Dictionaries();
}

const std::set<dbDatabase*>& dbDictionaryManager::GetDatabases() {
  return dbdm::Databases();
}

bool dbDictionaryManager::IsFlushEnabled() {
  return dbdm::s_enableFlush;
}
