// The loaded form of data-object database files (".tdb" text, ".bdb" binary): objects of dictionary types,
// identified by 16-bit ids, whose links to one another are resolved once a file has been read.
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class dbDictionary;
class dbObject;
class pkSerialiser;

// What `g_lastBrindleErrorType` holds after a database or dictionary load.
enum dbLoadError {
  dbLoadError_None = 0,
  dbLoadError_DatabaseName = 1,       // no extension, or neither ".tdb" nor ".bdb"
  dbLoadError_DatabaseOpen = 2,       // the database file cannot be opened
  dbLoadError_DatabaseVersion = 3,    // version outside 1..3507
  dbLoadError_DictionaryName = 4,     // no extension, or neither ".tmd" nor ".bmd"
  dbLoadError_DictionaryOpen = 5,     // the dictionary file cannot be opened
  dbLoadError_DictionaryVersion = 6,  // version outside 1..3523
  // The content cannot be used: a damaged or cut file, an instance of a type that no loaded dictionary
  // defines or that the file's FileDictionary lacks, a base that is no earlier entry, an include cycle.
  dbLoadError_Malformed = 7,
};

// The kind of the last failure of a database or dictionary load; 0 after a successful database load.
extern int g_lastBrindleErrorType;

class dbDatabase {
 public:
  // One type as the file records it: its field labels in the order each instance stores them.
  class FileDictionaryObject {
   public:
    std::vector<qorString> m_fieldLabels;
    FileDictionaryObject* m_base = nullptr;
  };

  dbDatabase();
  ~dbDatabase();
  dbDatabase(const dbDatabase&) = delete;
  dbDatabase& operator=(const dbDatabase&) = delete;

  // Reads one database file into this database; objects already held stay. `flatten` gives each instance
  // copies of all inherited values instead of a private copy of its type chain.
  bool Open(const qorString& name, bool flatten);
  void Close();

  dbObject* GetObject(const unsigned int& id) const;
  // Shared iteration in ascending id order.
  dbObject* GetFirstObject();
  dbObject* GetNextObject();
  // Iteration that keeps no state.
  dbObject* GetFirstObjectNI() const;
  dbObject* GetNextObjectNI(const dbObject* after) const;
  int GetNumObjects() const { return static_cast<int>(m_objects.size()); }

  // Stores an object under its id; an object displaced from that id is deleted.
  void AddObject(dbObject* object);
  void RemoveObject(dbObject* object, bool deleteIt);
  void RemoveAllObjects(bool deleteThem);
  // Narrows the references held to the dictionaries that define the remaining objects' types.
  void ReleaseUnusedDictionaries();

  bool SerialiseDictionaryInformation(pkSerialiser& serialiser);
  bool SerialiseData(pkSerialiser& serialiser, bool flatten);

  const std::set<dbDictionary*>& GetIncludedDictionaries() const { return m_includedDictionaries; }
  // Forgets the dictionaries without releasing them (the dictionary manager's shutdown deletes them all).
  void ForgetDictionaries() { m_includedDictionaries.clear(); }

  static const qorString c_includeHeader;
  static const qorString c_fileDictionaryHeader;
  static const qorString c_instanceHeader;
  static const qorString c_binaryFileExtension;
  static const qorString c_textFileExtension;

  static constexpr unsigned c_version = 3507;

 private:
  void ClearFileDictionary();

  std::map<unsigned int, dbObject*> m_objects;
  // The shared iterator, kept as the id it stands on so that removals cannot invalidate it.
  unsigned int m_iteratorId;
  bool m_iteratorValid;
  std::map<qorString, FileDictionaryObject*> m_fileDictionary;
  // Every entry of the current load, including those a later entry of the same name displaced.
  std::vector<FileDictionaryObject*> m_fileDictionaryEntries;
  std::set<dbDictionary*> m_includedDictionaries;
};
