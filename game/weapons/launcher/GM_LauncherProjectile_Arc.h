// The base of the launcher's arc shots that end once (the dark-vitrion bolt, the scrambler's shot): flying, it
// ends where it strikes (the standard hit) or fizzles out once its flight is over (collision off) or it has
// travelled 300 units; ending, its kind ends its effects; then ended, then done (collision off, freed).
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_Arc : public gmLauncherProjectile {
 public:
  enum State { State_Idle = 0, State_Flying = 1, State_Ending = 2, State_Ended = 3, State_Done = 4 };

  using gmLauncherProjectile::gmLauncherProjectile;

  bool Update(float dt) override;
  // The base's, and idle.
  void Reset() override;
  // Ending, then the standard hit.
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override;

  int GetState() const { return m_state; }

 protected:
  // The ending step: the kind's effects end.
  virtual void EndShot() = 0;

  int m_state = State_Idle;
};
