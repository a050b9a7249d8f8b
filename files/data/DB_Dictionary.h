// A schema of the data-object library, read from a ".tmd" (text) or ".bmd" (binary) file: one type object
// per type name, whose elements give each field's type, default and hint. May include other dictionaries.
#pragma once
#include "foundation/support/QOR_String.h"

#include <map>
#include <set>
#include <vector>

class dbObject;
class pkSerialiser;

class dbDictionary {
 public:
  dbDictionary();
  ~dbDictionary();
  dbDictionary(const dbDictionary&) = delete;
  dbDictionary& operator=(const dbDictionary&) = delete;

  // Reads a dictionary file into this empty dictionary; the directory stack is restored on every return.
  bool Read(const qorString& path);
  // False, as Read would end, for a path whose extension is neither form's: nothing need be made to read it.
  static bool NamesDictionaryFile(const qorString& path);
  bool SerialiseData(pkSerialiser& serialiser);

  dbObject* GetObject(const qorString& typeName) const;
  // Iteration over the types in name order.
  dbObject* GetFirstObject();
  dbObject* GetNextObject();
  int GetNumObjects() const { return static_cast<int>(m_types.size()); }

  const qorString& GetDirectory() const { return m_directory; }
  // The file name without directory and extension.
  const qorString& GetName() const { return m_name; }
  bool IsBinary() const { return m_binary; }
  int GetReferenceCount() const { return m_referenceCount; }
  const std::set<dbDictionary*>& GetIncludedDictionaries() const { return m_includedDictionaries; }

  // Holds a reference on the dictionary that defines one of this dictionary's bases, unless it is this one
  // or already included.
  void ReferenceBaseDictionary(dbDictionary* other);
  // Forgets the included dictionaries without releasing them (the manager's shutdown deletes them all).
  void ForgetIncludedDictionaries() { m_includedDictionaries.clear(); }

  static const qorString c_includeHeader;
  static const qorString c_blockHeader;
  static const qorString c_textFileExtension;
  static const qorString c_binaryFileExtension;

  static constexpr unsigned c_version = 3523;

 private:
  friend class dbDictionaryManager;

  // What a path names: the directory and the file, and the form the extension gives.
  struct PathParts {
    qorString directory;
    qorString file;
    bool named = false;  // the extension is one of the two forms'
    bool binary = false;
  };
  static PathParts SplitPath(const qorString& path);
  // The same for the name as text: whatever follows a 0 byte is not part of it, as the file layer that opens
  // it sees it.
  static PathParts SplitTextPath(const qorString& path);
  // As the public forms, for a path split already (the manager splits each name once).
  static bool NamesDictionaryFile(const PathParts& parts);
  bool Read(const PathParts& parts);
  // The file name without its extension: the name the manager knows a dictionary by.
  static qorString BareName(const PathParts& parts);

  qorString m_directory;
  qorString m_name;
  bool m_binary;
  int m_referenceCount;
  std::set<dbDictionary*> m_includedDictionaries;
  std::map<qorString, dbObject*> m_types;
  // Types displaced by a later type of the same name; a later type may still have one as its parent.
  std::vector<dbObject*> m_displacedTypes;
  // The iterator's position, kept as the type name it stands on.
  qorString m_iteratorName;
  bool m_iteratorValid;
};
