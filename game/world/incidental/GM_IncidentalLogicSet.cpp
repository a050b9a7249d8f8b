/*
 * Turns logic names into indices for records to keep, and indices back into logics. The lists only
 * grow until the set is destroyed, so an index that names a logic keeps its meaning. It belongs to
 * one list: 2 among the updaters and 2 among the cullers are unrelated.
 */
#include "game/world/incidental/GM_IncidentalLogicSet.h"

#include "game/world/incidental/GM_IncidentalLogicDummy.h"

#include <strings.h>

// Clearing by hand sets the order; the members would otherwise go in reverse order of declaration,
// message handlers first.
gmIncidentalLogicSet::~gmIncidentalLogicSet() {
  m_cull.clear();
  m_update.clear();
  m_collision.clear();
  m_combustion.clear();
  m_messageHandler.clear();
}

// Takes an object made with new, as the list deletes it. Add a logic before its name is looked up:
// the first match wins, so an earlier placeholder or duplicate would hide it.
void gmIncidentalLogicSet::AddCullLogic(gmIncidentalCullLogic& logic) { m_cull.emplace_back(&logic); }
void gmIncidentalLogicSet::AddUpdateLogic(gmIncidentalUpdateLogic& logic) { m_update.emplace_back(&logic); }
void gmIncidentalLogicSet::AddCollisionLogic(gmIncidentalCollisionLogic& logic) { m_collision.emplace_back(&logic); }

template <typename Dummy, typename Logic>
int gmIncidentalLogicSet::Find(std::vector<std::unique_ptr<Logic>>& list, const char* name) {
  const char* wanted = name != nullptr ? name : "";
  for (std::size_t i = 0; i < list.size(); ++i)
    if (strcasecmp(list[i]->GetName().c_str(), wanted) == 0) return static_cast<int>(i);
  if (m_createMissing) list.emplace_back(new Dummy(wanted));
  // With three logics held and no match the answer is 3 either way: the size itself when nothing
  // is made, or 4 - 1 after the placeholder is added.
  return static_cast<int>(list.size()) - (m_createMissing ? 1 : 0);
}

int gmIncidentalLogicSet::FindCuller(const char* name) { return Find<gmIncidentalCullLogic_Dummy>(m_cull, name); }
int gmIncidentalLogicSet::FindUpdater(const char* name) { return Find<gmIncidentalUpdateLogic_Dummy>(m_update, name); }
int gmIncidentalLogicSet::FindCollisionLogic(const char* name) {
  return Find<gmIncidentalCollisionLogic_Dummy>(m_collision, name);
}
int gmIncidentalLogicSet::FindCombustionLogic(const char* name) {
  return Find<gmIncidentalCombustionLogic_Dummy>(m_combustion, name);
}
int gmIncidentalLogicSet::FindMessageHandlerLogic(const char* name) {
  return Find<gmIncidentalMessageHandlerLogic_Dummy>(m_messageHandler, name);
}

int gmIncidentalLogicSet::FindReactor(gmIncidentalEvent event, const char* name) {
  switch (event) {
    case gmIncidentalEvent_Collision:
      return FindCollisionLogic(name);
    case gmIncidentalEvent_Combustion:
      return FindCombustionLogic(name);
    case gmIncidentalEvent_MessageHandler:
      return FindMessageHandlerLogic(name);
    default:
      // Lies outside every list, so the accessors give null for it.
      return -1;
  }
}

const gmIncidentalCullLogic* gmIncidentalLogicSet::CullLogic(int i) const { return At(m_cull, i); }
const gmIncidentalUpdateLogic* gmIncidentalLogicSet::UpdateLogic(int i) const { return At(m_update, i); }
const gmIncidentalCollisionLogic* gmIncidentalLogicSet::CollisionLogic(int i) const { return At(m_collision, i); }
const gmIncidentalCombustionLogic* gmIncidentalLogicSet::CombustionLogic(int i) const { return At(m_combustion, i); }
const gmIncidentalMessageHandlerLogic* gmIncidentalLogicSet::MessageHandlerLogic(int i) const {
  return At(m_messageHandler, i);
}

// Needs the event the index was found with, as each event has a list of its own.
const gmIncidentalReactionLogic* gmIncidentalLogicSet::ReactionLogic(gmIncidentalEvent event, int i) const {
  switch (event) {
    case gmIncidentalEvent_Collision:
      return CollisionLogic(i);
    case gmIncidentalEvent_Combustion:
      return CombustionLogic(i);
    case gmIncidentalEvent_MessageHandler:
      return MessageHandlerLogic(i);
    default:
      return nullptr;
  }
}
