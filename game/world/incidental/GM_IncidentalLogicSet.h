// The scene's logics in five lists (cull, update, collision, combustion, message handler), found by name
// ignoring case. A name the set does not hold gives one past the list's end (no logic), or, in a set that makes
// missing logics, a new placeholder of that name.
#pragma once
#include "game/world/incidental/GM_IncidentalLogic.h"
#include "game/world/incidental/GM_IncidentalObject.h"

#include <memory>
#include <vector>

class gmIncidentalLogicSet {
 public:
  explicit gmIncidentalLogicSet(bool createMissing) : m_createMissing(createMissing) {}
  // Deletes the logics list by list, in the order above.
  ~gmIncidentalLogicSet();
  gmIncidentalLogicSet(const gmIncidentalLogicSet&) = delete;
  gmIncidentalLogicSet& operator=(const gmIncidentalLogicSet&) = delete;

  void EnableResizing(bool) {}
  // The set takes ownership.
  void AddCullLogic(gmIncidentalCullLogic& logic);
  void AddUpdateLogic(gmIncidentalUpdateLogic& logic);
  void AddCollisionLogic(gmIncidentalCollisionLogic& logic);

  int FindCuller(const char* name);
  int FindUpdater(const char* name);
  int FindCollisionLogic(const char* name);
  int FindCombustionLogic(const char* name);
  int FindMessageHandlerLogic(const char* name);
  int FindReactor(gmIncidentalEvent event, const char* name);

  // Null for an index outside the list.
  const gmIncidentalCullLogic* CullLogic(int i) const;
  const gmIncidentalUpdateLogic* UpdateLogic(int i) const;
  const gmIncidentalCollisionLogic* CollisionLogic(int i) const;
  const gmIncidentalCombustionLogic* CombustionLogic(int i) const;
  const gmIncidentalMessageHandlerLogic* MessageHandlerLogic(int i) const;
  const gmIncidentalReactionLogic* ReactionLogic(gmIncidentalEvent event, int i) const;
  int CullLogicCount() const { return static_cast<int>(m_cull.size()); }
  bool CreatesMissing() const { return m_createMissing; }

 private:
  template <typename Logic>
  static const Logic* At(const std::vector<std::unique_ptr<Logic>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
  }
  template <typename Dummy, typename Logic>
  int Find(std::vector<std::unique_ptr<Logic>>& list, const char* name);

  std::vector<std::unique_ptr<gmIncidentalCullLogic>> m_cull;
  std::vector<std::unique_ptr<gmIncidentalUpdateLogic>> m_update;
  std::vector<std::unique_ptr<gmIncidentalCollisionLogic>> m_collision;
  std::vector<std::unique_ptr<gmIncidentalCombustionLogic>> m_combustion;
  std::vector<std::unique_ptr<gmIncidentalMessageHandlerLogic>> m_messageHandler;
  bool m_createMissing;
};
