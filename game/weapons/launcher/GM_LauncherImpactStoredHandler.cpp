/*
 * Passes a blast's collisions on to its impact, dropping targets it has already reached. Both
 * callbacks read the struck target from the event's user data, run it through Remember and call
 * the impact only when the list accepted it. Init and Reset both empty that list, so the handler
 * can serve one blast after another.
 */
#include "game/weapons/launcher/GM_LauncherImpactStoredHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/launcher/GM_LauncherImpact.h"

void gmLauncherImpactStoredHandler::Init() {
  m_active = true;
  m_list.Clear();
}

void gmLauncherImpactStoredHandler::Reset() {
  m_active = false;
  m_list.Clear();
}

bool gmLauncherImpactStoredHandler::Remember(gmTakeDamageBase* target, bool creature) {
  // A known target and a full list both give false, so a target beyond the list's room is not hit
  // at all.
  if (m_list.IsExist(target)) return false;
  auto* asCreature = creature ? dynamic_cast<gmCreatureBase*>(target) : nullptr;
  return asCreature != nullptr ? m_list.Add(asCreature) : m_list.AddAsTakeDamageBase(target);
}

void gmLauncherImpactStoredHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_impact == nullptr) return;
  const unsigned int bits = TypeBits(event);
  auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData());
  if (struck == nullptr) return;
  // The creature bits are tested first: an event with both kinds counts as a creature, and if the
  // cast then fails it is dropped, not tried as an object.
  if ((bits & c_creatureMask) != 0) {
    auto* creature = dynamic_cast<gmCreatureBase*>(struck);
    if (creature != nullptr && Remember(struck, true)) m_impact->HitCreatureBase(event, creature);
  } else if ((bits & c_backgroundObject) != 0) {
    if (Remember(struck, false)) m_impact->HitTakeDamageBase(event, struck);
  }
}

void gmLauncherImpactStoredHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_impact == nullptr || (TypeBits(event) & c_worldObjectMask) == 0) return;
  auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData());
  if (struck != nullptr && Remember(struck, false)) m_impact->HitTakeDamageBase(event, struck);
}
