// The sergeant's sword duel. Least form: the soldiers' hand-to-hand fight (gmAIGoal_Melee: closing in,
// blocks), where he answers a hit taken with his block (no sooner than c_blockInterval after the last), and, with the
// plan empty and the target within reach, strikes with his own sword moves in turn: the thrust (his punch, index 34),
// the charge, the left flank and the barrage.
#pragma once
#include "game/ai/goals/GM_AIGoal_Melee.h"

class gmCommandBase;

class gmAIGoal_SargeMelee : public gmAIGoal_Melee {
 public:
  // The body's command indices of the moves, in the order he uses them.
  static constexpr int c_moveCount = 4;
  static constexpr int c_moves[c_moveCount] = {34, 31, 36, 38};
  // Within this (squared) distance of the target a move may start.
  static constexpr float c_reachSquared = 5.6f * 5.6f;
  static constexpr float c_blockInterval = 6.0f;

  explicit gmAIGoal_SargeMelee(gmCreatureAI* creature) : gmAIGoal_Melee(creature) {}

  void Update(float dt) override;
  void Reset() override;
  bool Interruptable() override;

  int GetMovesStarted() const { return m_started; }

 private:
  gmCommandBase* m_running = nullptr;
  int m_next = 0;
  int m_started = 0;
  float m_sinceBlock = c_blockInterval;
};
