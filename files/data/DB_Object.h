// The record of the data-object library: a named type, a 16-bit id, an optional parent from which it
// inherits values, and typed data elements by label. In a dictionary it is a type, in a database an instance.
#pragma once
#include "files/data/DB_Database.h"
#include "foundation/support/QOR_StringLexiconAlphabeticSorter.h"

#include <cstdint>
#include <map>

class dbData;
class dbDictionary;
class pkSerialiser;

class dbObject {
 public:
  // Clone flags.
  static constexpr unsigned c_cloneFlatten = 1;   // copy every inherited element, no parent
  static constexpr unsigned c_cloneNoParent = 2;  // no parent and no inherited elements
  static constexpr unsigned c_cloneDeepInfo = 4;  // copy each element's dictionary information and hint
  // The longest parent chain a new parent may bring.
  static constexpr int c_maxParentChain = 100;

  dbObject();
  ~dbObject();
  dbObject(const dbObject&) = delete;
  dbObject& operator=(const dbObject&) = delete;

  // The element of that label here or up the parent chain (nearest first), or null.
  dbData* GetData(const qorString& label) const;
  // The own element at that position in label order.
  dbData* GetData(unsigned int index) const;
  int GetNumDataElements() const { return static_cast<int>(m_data.size()); }

  const qorString& GetTypeName() const { return m_typeName.GetString(); }
  void SetTypeName(const qorString& typeName) { m_typeName.SetString(typeName); }
  const std::uint16_t& GetId() const { return m_id; }
  void SetId(std::uint16_t id) { m_id = id; }
  dbObject* GetParent() const { return m_parent; }
  // Leaves the parent unchanged when this object is in the new parent's chain or that chain is longer
  // than c_maxParentChain. The old parent is not deleted.
  void SetParent(dbObject* parent);
  bool IsOfType(const qorString& name) const;

  // Stores an element under its label, deleting an element already stored there.
  void AddData(dbData* data);

  dbObject* Clone(unsigned int flags) const;

  void SerialiseDatabaseData(pkSerialiser& serialiser, dbDatabase::FileDictionaryObject* entry, bool withBlock,
                             bool flatten);
  void SerialiseDictionaryData(pkSerialiser& serialiser, dbDictionary* dictionary);
  // Resolves the links of the object's own elements against the database.
  void Resolve(const dbDatabase& database);

 private:
  // Label order, also searchable by a plain string so that a lookup interns nothing.
  struct LabelOrder : qorStringLexiconAlphabeticSorter {
    using is_transparent = void;
    using qorStringLexiconAlphabeticSorter::operator();
    bool operator()(const qorStringLexicon& a, const qorString& b) const { return a.GetString() < b; }
    bool operator()(const qorString& a, const qorStringLexicon& b) const { return a < b.GetString(); }
  };
  using DataMap = std::map<qorStringLexicon, dbData*, LabelOrder>;

  static void Store(DataMap& map, dbData* data);

  dbObject* m_parent;
  qorStringLexicon m_typeName;
  std::uint16_t m_id;
  DataMap m_data;
};
