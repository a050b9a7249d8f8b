// A short burst of the sidekick's gun at the target nearest the player's aim: once the shooting pose is in,
// a shot every 0.2 to 0.5 s, the burst ending at random, the more likely the more shots it has fired.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateShoot : public gmSidekickState {
 public:
  explicit gmSidekickStateShoot(gmSidekickData& data);
  int GetShotsFired() const { return m_shotsFired; }
  void SetShotsFired(int shots) { m_shotsFired = shots; }
  float GetShotTimer() const { return m_shotTimer; }
  hiState* GetShootAnimation() const { return m_shootAnim; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
  void DoStop(gmSidekickData& data) override;

 private:
  hiState* m_shootAnim = nullptr;
  float m_shotTimer = 0.0f;
  int m_shotsFired = 0;
};
