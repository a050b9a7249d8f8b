// The sidekick standing near the player: it plays its two idles in turn, runs after the player when the
// player jumps or gets more than 15 units away, and joins a fresh attack of the player's with its gun.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateIdle : public gmSidekickState {
 public:
  static constexpr float c_firstSwitch = 5.0f;
  static constexpr float c_laterSwitch = 12.0f;
  static constexpr float c_awayDistanceSquared = 225.0f;
  static constexpr float c_awayTime = 0.6f;
  static constexpr float c_attackMemory = 2.0f;
  static constexpr float c_crazyChance = 0.05f;

  explicit gmSidekickStateIdle(gmSidekickData& data);
  float GetAnimTimer() const { return m_animTimer; }
  bool IsPlayingB() const { return m_playingB != 0; }
  float GetLastReactionTime() const { return m_lastReactionTime; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoPostUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
  void DoStop(gmSidekickData& data) override;

 private:
  hiState* m_animA = nullptr;
  hiState* m_animB = nullptr;
  float m_awayTimer = 0.0f;
  float m_lastReactionTime = 0.0f;
  int m_playingB = 0;
  float m_animTimer = 0.0f;
};
