/*
 * Loads database files into a map of objects keyed by id, which the database owns. Open chooses a
 * text or binary stream by extension, then reads the head before the instances, because each
 * instance is cloned from a dictionary type and read by the field layout the head recorded. Those
 * layouts last for one load only, while the included dictionaries stay referenced until they are
 * narrowed or the database is destroyed. A failed load returns false and leaves its kind in
 * g_lastBrindleErrorType.
 */
#include "files/data/DB_Database.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_FileHead.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_StringFunctions.h"

#include <memory>

int g_lastBrindleErrorType = 0;

const qorString dbDatabase::c_includeHeader = "IncludedFiles";
const qorString dbDatabase::c_fileDictionaryHeader = "FileDictionary";
const qorString dbDatabase::c_instanceHeader = "Instances";
const qorString dbDatabase::c_binaryFileExtension = ".bdb";
const qorString dbDatabase::c_textFileExtension = ".tdb";

dbDatabase::dbDatabase() : m_iteratorId(0), m_iteratorValid(false) {
  dbDictionaryManager::AddDatabase(this);
}

dbDatabase::~dbDatabase() {
  std::set<dbDictionary*> included;
  // The member is already empty while the releases run, so nothing reached from them sees a
  // half-released set.
  included.swap(m_includedDictionaries);
  for (dbDictionary* dictionary : included) {
    dbDictionaryManager::ReleaseDictionary(dictionary);
  }
  dbDictionaryManager::FlushUnusedDictionaries(false);
  for (auto& entry : m_objects) {
    delete entry.second;
  }
  m_objects.clear();
  dbDictionaryManager::RemoveDatabase(this);
  ClearFileDictionary();
}

bool dbDatabase::Open(const qorString& name, bool flatten) {
  qorString path = pkDirectory::Simplify(name);
  if (!path.empty() && path.back() == '/') {
    path.pop_back();
  }
  pkDirectory& directories = pkDirectory::Instance();
  // For "levels/a.tdb" the slash is at 6, so "levels/" is pushed and "a.tdb" is opened from there.
  // Without a slash nothing is pushed, and for that reason every return below pops only when
  // pushed is set.
  std::size_t slash = path.rfind('/');
  bool pushed = slash != qorString::npos;
  qorString file = pushed ? path.substr(slash + 1) : path;
  if (pushed) {
    directories.Push(path.substr(0, slash + 1));
  }

  std::size_t dot = path.rfind('.');
  qorString extension = dot == qorString::npos ? qorString() : path.substr(dot);
  std::unique_ptr<pkInputStream> stream;
  // The dot is sought in the whole path, so "v1.2/data" yields ".2/data", which matches neither
  // form and ends as a name error. Case is ignored: ".TDB" is text too.
  if (dot != qorString::npos && qorStringCompareNoCase(extension, c_textFileExtension) == 0) {
    stream.reset(new pkTextFileInputStream(file));
  } else if (dot != qorString::npos && qorStringCompareNoCase(extension, c_binaryFileExtension) == 0) {
    stream.reset(new pkBinaryFileInputStream(file));
  } else {
    g_lastBrindleErrorType = dbLoadError_DatabaseName;
    if (pushed) {
      directories.Pop();
    }
    return false;
  }
  if (!stream->Good()) {
    g_lastBrindleErrorType = dbLoadError_DatabaseOpen;
    if (pushed) {
      directories.Pop();
    }
    return false;
  }

  bool result = false;
  {
    pkSerialiser serialiser(*stream);
    // Instances are read only after a good head, since SerialiseData looks up each type in the
    // layouts collected there.
    if (SerialiseDictionaryInformation(serialiser)) {
      result = SerialiseData(serialiser, flatten);
    }
  }
  // SerialiseData clears the layouts itself but does not run when the head fails; a second call
  // finds nothing to do.
  ClearFileDictionary();
  if (result) {
    g_lastBrindleErrorType = dbLoadError_None;
  }
  if (pushed) {
    directories.Pop();
  }
  return result;
}

void dbDatabase::Close() {}

dbObject* dbDatabase::GetObject(const unsigned int& id) const {
  auto it = m_objects.find(id);
  return it != m_objects.end() ? it->second : nullptr;
}

dbObject* dbDatabase::GetFirstObject() {
  if (m_objects.empty()) {
    m_iteratorValid = false;
    return nullptr;
  }
  m_iteratorId = m_objects.begin()->first;
  m_iteratorValid = true;
  return m_objects.begin()->second;
}

dbObject* dbDatabase::GetNextObject() {
  if (!m_iteratorValid) {
    return nullptr;
  }
  // The search takes the first id above the stored one, so it does not need that object to exist:
  // with ids 3, 7 and 9, standing on 7, removing 7 still leads to 9.
  auto it = m_objects.upper_bound(m_iteratorId);
  if (it == m_objects.end()) {
    m_iteratorValid = false;
    return nullptr;
  }
  m_iteratorId = it->first;
  return it->second;
}

dbObject* dbDatabase::GetFirstObjectNI() const {
  return m_objects.empty() ? nullptr : m_objects.begin()->second;
}

dbObject* dbDatabase::GetNextObjectNI(const dbObject* after) const {
  if (after == nullptr) {
    return nullptr;
  }
  // The position comes from the object itself, so it must still be alive, and one whose id is no
  // longer held ends the walk with null.
  auto it = m_objects.find(after->GetId());
  if (it == m_objects.end() || ++it == m_objects.end()) {
    return nullptr;
  }
  return it->second;
}

void dbDatabase::AddObject(dbObject* object) {
  auto [it, inserted] = m_objects.emplace(object->GetId(), object);
  // The database owns what it holds. emplace leaves an occupied id untouched, so the old object is
  // deleted and replaced here; adding the same object twice must not delete it, hence the pointer
  // comparison.
  if (!inserted && it->second != object) {
    delete it->second;
    it->second = object;
  }
}

void dbDatabase::RemoveObject(dbObject* object, bool deleteIt) {
  auto it = m_objects.find(object->GetId());
  // An object that merely shares the id of a held one is left alone, and is not deleted even when
  // deleteIt is set.
  if (it == m_objects.end() || it->second != object) {
    return;
  }
  m_objects.erase(it);
  if (deleteIt) {
    delete object;
  }
}

void dbDatabase::RemoveAllObjects(bool deleteThem) {
  // Without deletion the objects pass to the caller, who must already have pointers to them.
  if (deleteThem) {
    for (auto& entry : m_objects) {
      delete entry.second;
    }
  }
  m_objects.clear();
  m_iteratorValid = false;
}

void dbDatabase::ReleaseUnusedDictionaries() {
  // All references are given up first and then taken again for the rebuilt set. The set holds each
  // dictionary once, so three objects from two dictionaries lead to two references.
  for (dbDictionary* dictionary : m_includedDictionaries) {
    dbDictionaryManager::ReleaseDictionary(dictionary);
  }
  m_includedDictionaries.clear();
  for (auto& entry : m_objects) {
    if (dbDictionary* dictionary = dbDictionaryManager::FindDictionary(entry.second)) {
      m_includedDictionaries.insert(dictionary);
    }
  }
  for (dbDictionary* dictionary : m_includedDictionaries) {
    dbDictionaryManager::ReferenceDictionary(dictionary);
  }
}

void dbDatabase::ClearFileDictionary() {
  // The vector owns the entries and the map is only an index: an entry whose reading was cut short
  // is in the vector but not in the map.
  for (FileDictionaryObject* entry : m_fileDictionaryEntries) {
    delete entry;
  }
  m_fileDictionaryEntries.clear();
  m_fileDictionary.clear();
}

bool dbDatabase::SerialiseDictionaryInformation(pkSerialiser& serialiser) {
  if (!serialiser.Input()) {
    dbFileHead::WriteEmpty(serialiser, c_version, c_includeHeader, c_fileDictionaryHeader);
    return true;
  }
  // Every included dictionary must load: the database's objects are built from them.
  if (!dbFileHead::Read(serialiser, c_version, dbLoadError_DatabaseVersion, c_includeHeader, m_includedDictionaries,
                        true)) {
    return false;
  }

  ClearFileDictionary();
  serialiser.BeginBlock(c_fileDictionaryHeader.c_str(), nullptr);
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    qorString typeName = serialiser.PeekBlockType();
    if (!serialiser.Good() || typeName.empty()) {
      g_lastBrindleErrorType = dbLoadError_Malformed;
      return false;
    }
    serialiser.BeginBlock(typeName.c_str(), nullptr);
    FileDictionaryObject* entry = new FileDictionaryObject;
    // Handing the entry over before its fields are read lets the early returns below leave without
    // freeing it.
    m_fileDictionaryEntries.push_back(entry);
    bool first = true;
    while (serialiser.Good() && !serialiser.BlockEnded()) {
      qorString text;
      serialiser.StringData(text);
      if (!serialiser.Good()) {
        break;
      }
      // A leading ':' marks a base only in the first string: ":Item" looks up "Item". In a later
      // string it is part of an ordinary label.
      if (first && !text.empty() && text[0] == ':') {
        // The base must be an earlier entry; this one is not stored yet, so it cannot be its own base.
        auto base = m_fileDictionary.find(text.substr(1));
        if (base == m_fileDictionary.end()) {
          g_lastBrindleErrorType = dbLoadError_Malformed;
          return false;
        }
        // The count includes this entry and all its ancestors. If the limit were 3, an entry with
        // two ancestors would reach 3 and pass, and one with three would reach 4 and fail.
        int depth = 1;
        for (const FileDictionaryObject* ancestor = base->second; ancestor != nullptr; ancestor = ancestor->m_base) {
          if (++depth > dbObject::c_maxParentChain) {
            g_lastBrindleErrorType = dbLoadError_Malformed;
            return false;
          }
        }
        entry->m_base = base->second;
      } else {
        entry->m_fieldLabels.push_back(text);
      }
      first = false;
    }
    serialiser.EndBlock(typeName.c_str());
    // A later entry of the same name takes over the index, while entries that already use the
    // earlier one as base keep a valid pointer.
    m_fileDictionary[typeName] = entry;
  }
  serialiser.EndBlock(c_fileDictionaryHeader.c_str());
  if (!serialiser.Good()) {
    g_lastBrindleErrorType = dbLoadError_Malformed;
    return false;
  }
  // A dictionary that skipped an unreadable include of its own may have left a code behind
  // although it loaded.
  g_lastBrindleErrorType = dbLoadError_None;
  return true;
}

bool dbDatabase::SerialiseData(pkSerialiser& serialiser, bool flatten) {
  if (!serialiser.Input()) {
    serialiser.BeginBlock(c_instanceHeader.c_str(), nullptr);
    serialiser.EndBlock(c_instanceHeader.c_str());
    return true;
  }

  serialiser.BeginBlock(c_instanceHeader.c_str(), nullptr);
  bool wellFormed = true;
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    qorString typeName = serialiser.PeekBlockType();
    dbObject* type = dbDictionaryManager::GetObject(typeName);
    auto entry = m_fileDictionary.find(typeName);
    // Both sources are needed: the dictionary type to clone, and the file's layout for the order
    // in which the fields are stored.
    if (!serialiser.Good() || type == nullptr || entry == m_fileDictionary.end()) {
      wellFormed = false;
      break;
    }
    std::unique_ptr<dbObject> object(type->Clone(flatten ? dbObject::c_cloneFlatten : 0));
    object->SerialiseDatabaseData(serialiser, entry->second, true, flatten);
    // The unique_ptr deletes the half-read clone on this exit. Instances added before it stay in
    // the database.
    if (!serialiser.Good()) break;
    AddObject(object.release());
  }
  if (wellFormed && serialiser.Good()) {
    // Links are resolved after the last instance because one may name an id that comes later in
    // the file. The loop also covers objects held from earlier loads.
    for (auto& object : m_objects) {
      object.second->Resolve(*this);
    }
    serialiser.EndBlock(c_instanceHeader.c_str());
  }
  ClearFileDictionary();
  // Tested again because closing the block can fail as well.
  if (!wellFormed || !serialiser.Good()) {
    g_lastBrindleErrorType = dbLoadError_Malformed;
    return false;
  }
  return true;
}
