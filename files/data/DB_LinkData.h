// A link to another object of the same database, stored by its 16-bit id and found again after loading.
#pragma once
#include "files/data/DB_Data.h"

#include <cstdint>

class dbLinkData : public dbData {
 public:
  dbLinkData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataLink(const dbObject* object) override;
  dbObject* GetDataLink() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;
  void Resolve(const dbDatabase& database) override;

  std::uint16_t GetLinkId() const { return m_id; }

  static const qorString s_LinkString;

 private:
  dbObject* m_target;
  std::uint16_t m_id;
};
