/*
 * Rebuilds the friend list and the near count from scratch by walking the active AI creatures
 * once. The list stays sorted, so its last entry is the one a nearer creature replaces.
 */
#include "game/ai/goals/GM_AIOpportunity_Backup.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/creature/GM_CreatureAI.h"

#include <algorithm>
#include <cmath>

void gmAIOpportunity_Backup::Update(gmCreatureAI* creature) {
  m_friends.clear();
  m_nearCount = 0;
  float worst = 3.4028235e37f;
  if (creature == nullptr) return;
  const mlVector3D me = creature->GetPosition();
  const bool anyHeight = creature->GetCreatureType() == c_anyHeightType;
  for (gmCreatureBase* other = gmCreatureSystem::GetFirstActiveAICreature(); other != nullptr;
       other = gmCreatureSystem::GetNextActiveAICreature()) {
    if (other == creature) continue;
    auto* ai = dynamic_cast<gmCreatureAI*>(other);
    if (ai == nullptr) continue;
    const mlVector3D there = other->GetPosition();
    if (!anyHeight && !(std::fabs(there.z - me.z) < c_heightLimit)) continue;
    const float d2 = (there - me).MagnitudeSquared();
    // `worst` stays huge until the list is full, so the first three always enter; after that only
    // a creature nearer than the third does.
    if (d2 < worst) {
      if (static_cast<int>(m_friends.size()) >= c_maxFriends) m_friends.pop_back();
      m_friends.push_back(gmFriendData{ai, d2});
      std::stable_sort(m_friends.begin(), m_friends.end(), SortByDistance);
      if (static_cast<int>(m_friends.size()) == c_maxFriends) worst = m_friends.back().distanceSquared;
    }
    // Counts beyond the three friends, but still only creatures that passed the height test.
    if (d2 < c_nearSquared) ++m_nearCount;
  }
}
