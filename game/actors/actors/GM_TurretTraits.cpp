/*
 * Fills a turret type's tuning from a level placement, once per type.
 */
#include "game/actors/actors/GM_TurretTraits.h"

#include "files/data/DB_Util.h"
#include "game/actors/GM_CreatureDB.h"

void gmTurretTraits::Setup(const dbObject* data, bool aware) {
  // A placement that leaves the burst size at 0 leaves the type open, so the next turret reads its
  // keys too.
  if (clipSize != 0) return;
  clipSize = dbUtil::Get(data, gmCreatureDB::c_Turret_ClipSize, clipSize);
  delayBetweenBullets = dbUtil::Get(data, gmCreatureDB::c_Turret_DelayBetweenBullets, delayBetweenBullets);
  delayBetweenClips = dbUtil::Get(data, gmCreatureDB::c_Turret_DelayBetweenClips, delayBetweenClips);
  // The held default goes to degrees for the lookup and the result back to radians: 90 becomes
  // about 1.571.
  turnSpeed = dbUtil::Get(data, gmCreatureDB::c_Turret_TurnSpeed, turnSpeed / c_radiansPerDegree) * c_radiansPerDegree;
  attackRangeMin = dbUtil::Get(data, gmCreatureDB::c_Turret_AttackRangeMin, attackRangeMin);
  attackRangeMax = dbUtil::Get(data, gmCreatureDB::c_Turret_AttackRangeMax, attackRangeMax);
  alwaysAware = aware;
}
