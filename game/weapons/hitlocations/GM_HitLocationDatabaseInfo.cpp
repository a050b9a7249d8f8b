/*
 * Pairs a key with a new database, destroyed here where dbDatabase is a complete type.
 */
#include "game/weapons/hitlocations/GM_HitLocationDatabaseInfo.h"

#include "files/data/DB_Database.h"

gmHitLocationDatabaseInfo::gmHitLocationDatabaseInfo(const qorString& name)
    : m_database(std::make_unique<dbDatabase>()), m_name(name) {}

gmHitLocationDatabaseInfo::~gmHitLocationDatabaseInfo() = default;
