/*
 * Sorts contacts by material bits and reports them to the impact, keeping no record of earlier
 * reports, so a repeated contact is passed on again.
 */
#include "game/weapons/launcher/GM_LauncherImpactAnyHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/launcher/GM_LauncherImpact.h"

void gmLauncherImpactAnyHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_impact == nullptr) return;
  const unsigned int bits = TypeBits(event);
  auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData());
  if (struck == nullptr) return;
  // The creature test comes first and decides alone: creature bits on something that is not a
  // gmCreatureBase report nothing, even if the background bit is set as well.
  if ((bits & c_creatureMask) != 0) {
    if (auto* creature = dynamic_cast<gmCreatureBase*>(struck)) m_impact->HitCreatureBase(event, creature);
  } else if ((bits & c_backgroundObject) != 0) {
    m_impact->HitTakeDamageBase(event, struck);
  }
}

void gmLauncherImpactAnyHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_impact == nullptr || (TypeBits(event) & c_worldObjectMask) == 0) return;
  if (auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData())) m_impact->HitTakeDamageBase(event, struck);
}
