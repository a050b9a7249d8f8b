// The robot standing: two idle animations taking turns every 5 s, the body turned to the aim, still; from
// here it walks when the stick is pushed past half way (or it is still moving), jumps, changes form, looks,
// skids on a slope too steep to stand on, or falls.
#pragma once
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

class gmMorphonStateIdle : public gmMorphonStateMoveOnGround {
 public:
  static constexpr const char* c_name = "Idle";
  static constexpr const char* c_idleAnimations[2] = {"IdleOne", "IdleTwo"};
  static constexpr float c_idleTime = 5.0f;
  static constexpr float c_switchFadeTime = 1.0f;
  static constexpr float c_startFadeTime = 0.3f;

  explicit gmMorphonStateIdle(gmMorphonData* data);

  // A shot keeps the current idle animation: the 5 s start again.
  void PrepareToFire(gmMorphonData& data) override;
  int GetCurrentIdle() const { return m_currentIdle; }
  float GetIdleTimer() const { return m_idleTimer; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  int m_currentIdle = 0;
  float m_idleTimer = c_idleTime;
};
