// A list of links to objects of the same database, each stored by its 16-bit id (0 for none).
#pragma once
#include <cstdint>
#include <vector>

#include "files/data/DB_Data.h"

class dbLinkArrayData : public dbData {
public:
  struct LinkEntry {
    dbObject* target;
    std::uint16_t id;
  };

  dbLinkArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataLinkN(int position, dbObject* object) override;
  dbObject* GetDataLinkN(int position) override;
  void InsertDataLinkN(int position, dbObject* object) override;
  int GetDataCountN() override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;
  void Resolve(const dbDatabase& database) override;

  std::uint16_t GetLinkIdN(int position) const;

  static const qorString s_LinkArrayString;

private:
  std::vector<LinkEntry> m_entries;
};
