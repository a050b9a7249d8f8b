// Keeps every loaded dictionary once, finds dictionaries by bare file name and types by name across all of
// them, counts references from databases and including dictionaries, and deletes unreferenced ones.
#pragma once
#include "foundation/support/QOR_String.h"

#include <set>

class dbDatabase;
class dbDictionary;
class dbObject;

class dbDictionaryManager {
 public:
  static void Startup(bool enableFlush);
  // Deletes every loaded dictionary; databases stay but forget their dictionaries.
  static void Shutdown();

  // The loaded dictionary of that bare name, or a new one read from the path; null when it cannot be read.
  // A dictionary returned has gained one reference.
  static dbDictionary* LoadDictionary(const qorString& path);
  static dbDictionary* GetDictionary(const qorString& path);
  // The first type object of that name in the loaded dictionaries, and the dictionary holding it.
  static dbObject* GetObject(const qorString& typeName, dbDictionary** owner = nullptr);
  static dbDictionary* FindDictionary(const dbObject* object);

  static void ReferenceDictionary(dbDictionary* dictionary);
  static void ReleaseDictionary(dbDictionary* dictionary);
  // Deletes loaded dictionaries whose reference count is 0 (when flushing is enabled, or forced), until
  // none is left.
  static void FlushUnusedDictionaries(bool force);
  static bool IsLoaded(const dbDictionary* dictionary);

  static void AddDatabase(dbDatabase* database);
  static void RemoveDatabase(dbDatabase* database);

  static const std::set<dbDictionary*>& GetDictionaries();
  static const std::set<dbDatabase*>& GetDatabases();
  static bool IsFlushEnabled();

  // Includes nested deeper than this are refused, as are includes of a dictionary still being read.
  static constexpr int c_maxIncludeDepth = 32;
  // One load reads at most this many dictionaries, itself and all it includes, however nested.
  static constexpr int c_maxIncludesPerLoad = 1024;

 private:
  friend class dbDictionary;
  // A deleted dictionary leaves the set first.
  static void Unregister(dbDictionary* dictionary);
};
