/*
 * Runs the stand of the creatures from zone to zone, with all its state in one Data block that
 * Startup makes and Shutdown frees. Update works in a fixed order: pressure, the nearest eligible
 * zone, leaving or entering a zone, falling back, and last the bonuses of the cover-point groups.
 * SetActiveZone restarts the engaged count and the clock that ShouldWeFallBack measures deaths
 * against. The cover points and the navigation map have to be loaded before Startup, since each
 * zone looks up its groups and sector there.
 */
#include "game/ai/goals/GM_CombatZoneManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPointGroup.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>
#include <cmath>

gmCombatZoneManager::Data* gmCombatZoneManager::s_data = nullptr;

void gmCombatZoneManager::Startup(dbDatabase* database) {
  if (s_data != nullptr) return;
  s_data = new Data;
  if (database == nullptr) return;
  int count = 0;
  for (dbObject* object = database->GetFirstObjectNI(); object != nullptr; object = database->GetNextObjectNI(object))
    if (object->GetTypeName() == c_objectType) ++count;
  s_data->zones.reserve(static_cast<std::size_t>(count));
  for (dbObject* object = database->GetFirstObjectNI(); object != nullptr; object = database->GetNextObjectNI(object)) {
    if (object->GetTypeName() != c_objectType) continue;
    s_data->zones.emplace_back(object);
    gmCombatZone& zone = s_data->zones.back();
    zone.IdentifyCoverPointGroups();
    gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
    if (manager == nullptr || !manager->IsMapLoaded()) qorFatalErrorMinimal();
    zone.m_sector = manager->GetMap()->GetClosestSector(zone.m_position, nullptr);
  }
}

void gmCombatZoneManager::Shutdown() {
  delete s_data;
  s_data = nullptr;
}

std::vector<gmCombatZone>* gmCombatZoneManager::GetZones() {
  return s_data != nullptr ? &s_data->zones : nullptr;
}
gmCombatZone* gmCombatZoneManager::GetActiveZone() {
  return s_data != nullptr ? s_data->active : nullptr;
}
float gmCombatZoneManager::GetPressure() {
  return s_data != nullptr ? s_data->pressure : 0.0f;
}
void gmCombatZoneManager::SetPressure(float pressure) {
  if (s_data != nullptr) s_data->pressure = pressure;
}
int gmCombatZoneManager::GetEngagedCount() {
  return s_data != nullptr ? s_data->engaged : 0;
}
void gmCombatZoneManager::SetEngagedCount(int count) {
  if (s_data != nullptr) s_data->engaged = count;
}
float gmCombatZoneManager::GetZoneStartTime() {
  return s_data != nullptr ? s_data->zoneStart : c_neverStarted;
}
float gmCombatZoneManager::GetTransitionDistance() {
  return s_data != nullptr ? s_data->transition : 0.0f;
}

int gmCombatZoneManager::CountEngagedCreatures() {
  int engaged = 0;
  const int n = gmCreatureSystem::GetNumberOfActiveAICreatures();
  for (int i = 0; i < n; ++i) {
    // The cast also drops null entries and active creatures that are no gmCreatureAI.
    auto* creature = dynamic_cast<gmCreatureAI*>(gmCreatureSystem::GetActiveAICreature(i));
    if (creature == nullptr) continue;
    const gmKnowledgeModel* knows = creature->GetKnowledgeModel();
    if (!knows->MindfulOfTarget()) continue;
    if ((creature->GetPosition() - knows->m_lastKnownPosition).MagnitudeSquared() >= c_engagedRangeSquared) continue;
    if (creature->IsStateFlagSet(gmCreatureAI::AISTATE_DYING)) continue;
    ++engaged;
  }
  return engaged;
}

// The zone must not be null while another is active, as the distance between the two is taken.
void gmCombatZoneManager::SetActiveZone(gmCombatZone* zone) {
  if (s_data == nullptr) return;
  const float now = gmCreatureSystem::GetCreatureGameTime();
  if (s_data->active != nullptr) {
    s_data->transition = std::sqrt((s_data->active->m_position - zone->m_position).MagnitudeSquared());
    // The game time of leaving, not a time remaining. It lets a fall-back hold: otherwise the zone
    // just left, often still the nearest, would end the new stand in the next frame.
    s_data->active->m_timeLeft = now;
  }
  s_data->active = zone;
  s_data->engaged = CountEngagedCreatures();
  s_data->zoneStart = now;
}

namespace gmCombatZoneManagerImpl {
// Turns a start time into a span back from now for the morgue; without a morgue there are no
// deaths.
int DeathsSince(float start) {
  const gmCreatureMorgue* morgue = gmCreatureMorgue::s_instance;
  return morgue != nullptr ? morgue->GetDeathCount(gmCreatureSystem::GetCreatureGameTime() - start) : 0;
}
}  // namespace gmCombatZoneManagerImpl

using namespace gmCombatZoneManagerImpl;

bool gmCombatZoneManager::ShouldWeFallBack() {
  if (s_data == nullptr || s_data->active == nullptr) return false;
  const gmCombatZone& zone = *s_data->active;
  const int deaths = DeathsSince(s_data->zoneStart);
  switch (zone.m_triggerType) {
    // Falls back when the summed health is under a share of the summed maximum: 30 and 10 left of
    // 100 each is 0.2, under a trigger value of 0.25. A creature without an actor adds to the
    // maximum only.
    case 0: {
      float health = 0.0f;
      float maximum = 0.0f;
      const int n = gmCreatureSystem::GetNumberOfActiveAICreatures();
      for (int i = 0; i < n; ++i) {
        gmCreatureBase* creature = gmCreatureSystem::GetActiveAICreature(i);
        if (creature == nullptr) continue;
        if (creature->GetActor() != nullptr) health += creature->GetActor()->GetHealth();
        maximum += creature->GetMaxHealth();
      }
      // Without creatures there is no share to fall under.
      return maximum > 0.0f && health / maximum < zone.m_triggerValue;
    }
    // The trigger value is the share that may be left: with 8 engaged and 0.25 the limit is 6, so
    // the seventh death triggers it.
    case 1:
      return static_cast<float>(deaths) > (1.0f - zone.m_triggerValue) * static_cast<float>(s_data->engaged);
    // A plain number of deaths, with the fraction cut off: 2.9 counts as 2.
    case 2:
      return deaths >= static_cast<int>(zone.m_triggerValue);
    default:
      return false;
  }
}

// Needs started data, which Update has checked; the first zone wins when ids repeat.
gmCombatZone* gmCombatZoneManager::FindZone(int id) {
  for (gmCombatZone& zone : s_data->zones)
    if (zone.m_id == id) return &zone;
  return nullptr;
}

void gmCombatZoneManager::Update(float dt) {
  if (s_data == nullptr || s_data->zones.empty()) return;
  Data& d = *s_data;
  const float now = gmCreatureSystem::GetCreatureGameTime();
  const float brawn = gmCreatureMorgue::s_instance != nullptr ? gmCreatureMorgue::s_instance->GetBrawnikFactor() : 1.0f;
  const float before = d.pressure;
  // Pressure is lifted to at least the scale, then loses a part of its former value: with a factor
  // of 1, 10 falls to 10 - 0.1 * 10 / 5 = 9.8 over 0.1 seconds, while 0 goes straight to 5.
  d.pressure = std::max(before, c_pressureScale * brawn) - dt * before / (c_pressureScale * brawn);

  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  if (player == nullptr) return;
  const mlVector3D at = player->GetPosition();
  // The zones read the sector the robot's body last stood in: off the map (in the air over a gap, say) it keeps
  // the last one. The robot's body learns it here, the zones being its only reader.
  gmActorBase* body = player->GetActor();
  if (gmPathfindSector* under = gmPathfinderManager::OnMap(at, 0); under != nullptr && body != nullptr)
    body->SetNavigationSector(under);
  const gmPathfindSector* playerSector =
      body != nullptr ? body->GetNavigationSector() : gmPathfinderManager::OnMap(at, 0);

  gmCombatZone* nearest = nullptr;
  float best = c_noDistance;
  for (gmCombatZone& zone : d.zones) {
    const float d2 = (at - zone.m_position).MagnitudeSquared();
    if (!(d2 < best)) continue;
    // A nearer zone whose sector belongs to another group is passed over; when the player's sector
    // is unknown, this test is dropped.
    if (playerSector != nullptr && (zone.m_sector == nullptr || zone.m_sector->GetGroupID() != playerSector->GetGroupID()))
      continue;
    // A zone left at 100 is eligible again only after 160. One never left carries -10000 and
    // passes from the start.
    if (!(now - zone.m_timeLeft > c_rejoinDelay)) continue;
    best = d2;
    nearest = &zone;
  }
  // With no eligible zone the active zone, the bonuses and lastNearest all stay as they were.
  if (nearest == nullptr) return;

  // The active zone has just become the nearest, as can happen in the frame after a fall-back, so
  // engaged creatures and deaths are counted afresh from here.
  if (nearest == d.active && nearest != d.lastNearest) {
    d.engaged = CountEngagedCreatures();
    d.zoneStart = now;
  }
  // The player has moved nearer to another zone, so the stand is dropped and a pressure of 20
  // falls to 6 before the activation test below. No time of leaving is set, so the dropped zone
  // can be chosen again without the delay.
  if (nearest != d.active && d.active != nullptr) {
    d.active = nullptr;
    d.transition = 0.0f;
    d.zoneStart = c_neverStarted;
    d.pressure *= c_pressureLeftFactor;
  }
  if (d.active == nullptr) {
    // Activation 0 waits for low pressure and 1 starts at once. Any other value, the default 2
    // among them, never starts here; such a zone becomes active by a fall-back or a direct
    // SetActiveZone.
    bool activate = false;
    if (nearest->m_activation == 0) {
      const float distance = std::sqrt(best);
      // The pressure allowed grows with distance: at 200 it is 60, at 50 the floor holds it at 30
      // * 0.7 = 21.
      activate = d.pressure <= c_activationPressure * std::max(distance / c_activationDistance, c_activationFloor);
    } else if (nearest->m_activation == 1) {
      activate = true;
    }
    if (activate) SetActiveZone(nearest);
  } else if (nearest == d.active) {
    // The count only rises during a stand, so creatures that die or lose their target do not
    // shrink the number the deaths are weighed against.
    d.engaged = std::max(d.engaged, CountEngagedCreatures());
    if (ShouldWeFallBack()) {
      gmCombatZone* choice = nullptr;
      float chosenAge = 0.0f;
      for (int id : nearest->m_nextZoneIDs) {
        // The ids are packed to the front, so the first -1 ends them.
        if (id == -1) break;
        gmCombatZone* next = FindZone(id);
        if (next == nullptr) continue;
        const float age = next->m_timeLeft == gmCombatZone::c_neverLeft ? now + c_neverLeftAge : now - next->m_timeLeft;
        // The smaller age wins: a zone left 80 seconds ago is taken before one left 300 seconds
        // ago, and one never left comes last. On equal ages "Next" beats "Next2".
        if (choice == nullptr || age < chosenAge) {
          choice = next;
          chosenAge = age;
        }
      }
      if (choice != nullptr) {
        SetActiveZone(choice);
      } else if (DeathsSince(d.zoneStart) == d.engaged) {
        d.active = nullptr;
        d.transition = 0.0f;
        d.zoneStart = 0.0f;
      }
    }
  }
  // Every zone is written each time, so the groups of a zone that is no longer active lose their
  // bonus. With pressure 8 and a transition of 50 the active zone gives 5 * 8 + 50 = 90.
  for (gmCombatZone& zone : d.zones) {
    const float bonus = &zone == d.active ? c_bonusPerPressure * d.pressure + d.transition : 0.0f;
    for (gmCoverPointGroup* group : zone.m_groups) group->SetZoneBonus(bonus);
  }
  // Set last, so that the recount test above compares with the previous choice.
  d.lastNearest = nearest;
}
