/*
 * Turns a database object into a zone and collects the cover-point groups it reaches. The
 * constructor leaves the groups empty, so IdentifyCoverPointGroups has to run after it, once the
 * cover points are there.
 */
#include "game/ai/goals/GM_CombatZone.h"

#include "files/data/DB_Object.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/goals/GM_LevelDataFields.h"

gmCombatZone::gmCombatZone(const dbObject* object) {
  if (object == nullptr) return;
  m_position = gmLevelDataFields::Vector(*object, "Position", mlVector3DZero);
  m_radius = gmLevelDataFields::Float(*object, "Radius", 0.0f);
  m_id = static_cast<int>(object->GetId());
  int slot = 0;
  for (const char* link : {"Next", "Next2"}) {
    const int id = gmLevelDataFields::LinkID(*object, link);
    // Ids are packed to the front: with only "Next2" set, to 7, the array is {7, -1}.
    if (id >= 0) m_nextZoneIDs[slot++] = id;
  }
  m_triggerType = gmLevelDataFields::Integer(*object, "TriggerType", 3);
  m_triggerValue = gmLevelDataFields::Float(*object, "TriggerValue", 0.0f);
  m_activation = gmLevelDataFields::Integer(*object, "Activation", 2);
}

void gmCombatZone::IdentifyCoverPointGroups() {
  m_groups.clear();
  for (int i = 0; i < gmCoverPointManager::GetGroupCount(); ++i) {
    gmCoverPointGroup* group = gmCoverPointManager::GetGroup(i);
    // A group without points reports c_noDistance, which keeps it out at ordinary radii.
    if (group->MinDistanceToPointSquared(m_position) < m_radius * m_radius) m_groups.push_back(group);
  }
}
