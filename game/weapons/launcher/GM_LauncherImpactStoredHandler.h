// The handler of the cannon's blast: as the any handler, but each creature or object reaches the impact
// once, while its list of those already reached has room.
#pragma once
#include "game/weapons/damage/GM_TakeDamageList.h"
#include "game/weapons/launcher/GM_LauncherImpactHandler.h"

class gmLauncherImpactStoredHandler : public gmLauncherImpactHandler {
 public:
  ~gmLauncherImpactStoredHandler() override { m_list.Delete(); }

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void Create(int n) override { m_list.Create(n); }
  void Init() override;
  void Reset() override;

  const gmTakeDamageList& GetList() const { return m_list; }

 private:
  // True when the target is new and the list took it.
  bool Remember(gmTakeDamageBase* target, bool creature);

  gmTakeDamageList m_list;
};
