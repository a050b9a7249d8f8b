// A frantic burst when the player is badly hurt: the sidekick first plays its crazy spin ("Zapkin" hops
// during it), then fires six shots 0.2 to 0.4 s apart.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateCrazyShoot : public gmSidekickState {
 public:
  static constexpr int c_shots = 6;
  static constexpr unsigned short c_hoppingSidekick = 1;
  static constexpr float c_hopStart = 0.43f;
  static constexpr float c_hopEnd = 0.8f;

  explicit gmSidekickStateCrazyShoot(gmSidekickData& data);
  int GetShotsFired() const { return m_shotsFired; }
  bool IsCrazyPartDone() const { return m_crazyPartDone; }
  hiState* GetCrazyAnimation() const { return m_crazyAnim; }
  hiState* GetBurstAnimation() const { return m_burstAnim; }
  // The hop of one frame at the crazy animation's percent `p` (0 outside the hop).
  static float HopHeight(unsigned short companionId, float p);

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
  void DoStop(gmSidekickData& data) override;

 private:
  hiState* m_crazyAnim = nullptr;
  hiState* m_burstAnim = nullptr;
  float m_shotTimer = 0.0f;
  int m_shotsFired = 0;
  bool m_crazyPartDone = false;
};
