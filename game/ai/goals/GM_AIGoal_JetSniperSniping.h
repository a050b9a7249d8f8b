// The sniper's attack: its targeting beam on, it keeps its chest and beam tracking its enemy and, once the
// beam has caught up and rests on the enemy, snipes (a charged shot). It is finished, its beam off, when it
// has not seen its opponent for a while.
#pragma once
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"

class gmCreatureJetSniper;

class gmAIGoal_JetSniperSniping : public gmAIGoal_AttackOpponent2 {
 public:
  explicit gmAIGoal_JetSniperSniping(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return true; }
  static constexpr float c_beamStrength = 1.0f;
  static constexpr float c_lostSightTime = 3.0f;
  int GetShots() const { return m_shots; }

 private:
  gmCreatureJetSniper* Owner() const;
  float m_unseen = 0.0f;
  int m_shots = 0;
  bool m_finished = false;
};
