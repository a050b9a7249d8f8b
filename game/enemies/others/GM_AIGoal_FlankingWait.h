// A guerrilla without the melee slot: it holds a ring 15 to 30 m from its enemy, throwing a grenade every
// 18 s (at once on its first visit) and otherwise leaping sideways or waiting.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_FlankingWait : public gmAIGoal {
 public:
  static constexpr float c_attackInterval = 18.0f;
  static constexpr float c_ringInnerSquared = 225.0f;
  static constexpr float c_ringOuterSquared = 900.0f;
  static constexpr float c_flankDistance = 20.0f;
  static constexpr unsigned c_leapChance = 30;
  static constexpr float c_leapDistance = 6.0f;
  static constexpr float c_waitTime = 4.7f;
  static constexpr int c_waitIdleType = 2;

  explicit gmAIGoal_FlankingWait(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}

  static bool InsideRing(float distanceSquared) {
    return distanceSquared > c_ringInnerSquared && distanceSquared < c_ringOuterSquared;
  }
  float GetTimer() const { return m_timer; }
  void SetTimer(float t) { m_timer = t; }

 private:
  void MoveToFlankingPosition(const mlVector3D& enemy);
  void SidewaysLeap(const mlVector3D& enemy);

  float m_timer = 3.4028235e37f;
};
