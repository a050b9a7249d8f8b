/*
 * Builds the drop ship and reads its momentum flag, which is false when there is no placement
 * object.
 */
#include "game/actors/creatures/GM_CreatureDropShip.h"

#include "files/data/DB_Util.h"
#include "game/actors/GM_CreatureDB.h"

gmCreatureDropShip::gmCreatureDropShip(const dbObject* object)
    : gmCreatureBase(object, c_creatureType),
      m_inheritMomentum(object != nullptr && dbUtil::Get(object, gmCreatureDB::c_inheritMomentum, false)) {}
