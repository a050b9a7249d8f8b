// Reads the typed keys of the weapon attribute database's records. A key of another type than the reader
// asks for, or a float that is not finite, is bad data the weapons cannot go on with: the fatal report
// names the file, the weapon or melee record's "Name" and the key.
#pragma once
#include "foundation/support/QOR_String.h"

class dbObject;

class gmWeaponAttributeReader {
 public:
  // The file and the record being read, named by the reports; kept while the scope lives.
  class Scope {
   public:
    Scope(const char* file, const char* record);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const char* m_file;
    const char* m_record;
  };

  // Each returns false and leaves `value` alone when the object (and its type chain) lacks the key.
  static bool ReadFloat(const dbObject* object, const char* key, float& value);
  static bool ReadLong(const dbObject* object, const char* key, int& value);
  static bool ReadEnum(const dbObject* object, const char* key, int& value);
  static bool ReadString(const dbObject* object, const char* key, qorString& value);
  // An empty link reads as null.
  static bool ReadLink(const dbObject* object, const char* key, dbObject*& value);
  // The object the key links to; null for an absent key or an empty link.
  static dbObject* Linked(const dbObject* object, const char* key);
  // Stops on bad data in the current record's key: "WeaponAttribute.tdb: record "NAME" key "KEY": CHECK".
  [[noreturn]] static void BadKey(const char* key, const char* check);

 private:
  static const char* s_file;
  static const char* s_record;
};
