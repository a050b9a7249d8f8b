// The base of the handlers through which a launcher impact's own collision volume reports what it touches:
// the impact it reports to and whether it is active. The sub-entity contacts of objects count as the
// objects' own; the sub-entity contacts of the world count for nothing.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmLauncherImpact;

class gmLauncherImpactHandler : public gmWeaponCollisionHandler {
 public:
  gmLauncherImpactHandler() = default;
  ~gmLauncherImpactHandler() override = default;

  void SceneCollisionHandler_SubEntity(const plCollisionEvent&) override {}
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  // Room for `n` targets (the kinds that remember them).
  virtual void Create(int) {}
  // Active (and the remembered targets forgotten).
  virtual void Init() { m_active = true; }
  virtual void Reset() { m_active = false; }
  void SetLauncherImpact(gmLauncherImpact* impact) { m_impact = impact; }

  gmLauncherImpact* GetLauncherImpact() const { return m_impact; }
  bool IsActive() const { return m_active; }

 protected:
  bool m_active = false;
  gmLauncherImpact* m_impact = nullptr;
};
