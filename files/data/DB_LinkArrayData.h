// A list of links to objects of the same database, each stored by its 16-bit id (0 for none).
#pragma once
#include "files/data/DB_ArrayData.h"

#include <cstdint>

struct dbLinkArrayEntry {
  dbObject* target;
  std::uint16_t id;
};

class dbLinkArrayData : public dbArrayData<dbLinkArrayEntry> {
 public:
  using LinkEntry = dbLinkArrayEntry;

  dbLinkArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataLinkN(int position, dbObject* object) override;
  dbObject* GetDataLinkN(int position) override;
  void InsertDataLinkN(int position, dbObject* object) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;
  void Resolve(const dbDatabase& database) override;

  std::uint16_t GetLinkIdN(int position) const;

  static const qorString s_LinkArrayString;
};
