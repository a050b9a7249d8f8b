/*
 * Sets a creature up with a suspended patrol goal and gathers its equipment bits from two
 * yes-or-no fields of its data object.
 */
#include "game/actors/GM_CreatureMediumGrunt.h"

#include "files/data/DB_Data.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

namespace gmCreatureMediumGruntImpl {
// A missing object, a missing field or one that is not a Bool counts as false.
bool Flag(const dbObject* object, const qorString& name) {
  if (object == nullptr) return false;
  dbData* data = gmCreatureDataField::Find(*object, name, dbDataType_Bool);
  return data != nullptr && data->GetDataBool();
}
}  // namespace gmCreatureMediumGruntImpl

gmCreatureMediumGrunt::gmCreatureMediumGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorMediumGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  if (gmCreatureMediumGruntImpl::Flag(object, gmCreatureDB::c_hasShield)) m_equipment |= c_equipShield;
  if (gmCreatureMediumGruntImpl::Flag(object, gmCreatureDB::c_hasGrenades)) m_equipment |= c_equipGrenades;
  // Must follow both tests, as it hands over the finished word.
  GetTraits().SetFlags(m_equipment);
}
