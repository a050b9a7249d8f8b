// One loaded hit-location file, shared by every actor of its key: the volumes read from it, the database
// they were read from and the key it was found by.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/weapons/hitlocations/GM_HitLocationDescriptionGroup.h"

#include <memory>

class dbDatabase;

class gmHitLocationDatabaseInfo {
 public:
  explicit gmHitLocationDatabaseInfo(const qorString& name);
  ~gmHitLocationDatabaseInfo();
  gmHitLocationDatabaseInfo(const gmHitLocationDatabaseInfo&) = delete;
  gmHitLocationDatabaseInfo& operator=(const gmHitLocationDatabaseInfo&) = delete;

  const qorString& GetName() const { return m_name; }
  gmHitLocationDescriptionGroup& GetGroup() { return m_group; }
  const gmHitLocationDescriptionGroup& GetGroup() const { return m_group; }
  dbDatabase& GetDatabase() { return *m_database; }

 private:
  gmHitLocationDescriptionGroup m_group;
  std::unique_ptr<dbDatabase> m_database;
  qorString m_name;
};
