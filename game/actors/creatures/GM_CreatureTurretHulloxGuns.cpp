/*
 * Specialises the unmanned turret with shared traits, its own starting flags and a range test.
 * Each decision update runs the base logic first and then marks whether the enemy is within attack
 * range, so the goal update inside the base call sees the mark left by the previous update.
 */
#include "game/actors/creatures/GM_CreatureTurretHulloxGuns.h"

#include "game/actors/actors/GM_ActorTurretHulloxGuns.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/weapons/traits/GM_WeaponTraits.h"

#include <cmath>

gmTurretTraits gmCreatureTurretHulloxGuns::s_traits;

gmCreatureTurretHulloxGuns::gmCreatureTurretHulloxGuns(const dbObject* object)
    : gmCreatureTurretUnmanned(object, c_creatureType, &s_traits, gmActorTurretHulloxGuns::c_typeName) {
  if (object != nullptr) s_traits.Setup(object, true);
}

gmCreatureTurretHulloxGuns::~gmCreatureTurretHulloxGuns() = default;

// This class's 0x1000 hides the base's 0x1002, so the 0x2 bit is not among the starting flags.
void gmCreatureTurretHulloxGuns::SetupInitialState() { StartAttack(c_initialFlags); }

void gmCreatureTurretHulloxGuns::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
}

void gmCreatureTurretHulloxGuns::UpdateDecisionLogic(float dt) {
  gmCreatureTurretUnmanned::UpdateDecisionLogic(dt);
  const gmKnowledgeModel* knows = GetKnowledgeModel();
  if (knows == nullptr) return;
  const float d = std::sqrt(knows->m_distanceToEnemySq);
  // Both limits are exclusive: a distance equal to either one clears the flag.
  if (s_traits.attackRangeMin < d && d < s_traits.attackRangeMax)
    SetStateFlag(c_inRangeFlag);
  else
    ClearStateFlag(c_inRangeFlag);
}
