// The jet laser's fight: it closes to strafing distance of its enemy, then strafes past it to either side in
// turn with laser bursts between; it is finished when it no longer knows where its opponent is.
#pragma once
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"

class gmCreatureJetSniper;

class gmAIGoal_JetLaserCombat : public gmAIGoal_AttackOpponent2 {
 public:
  explicit gmAIGoal_JetLaserCombat(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return true; }
  static constexpr float c_strafeDistance = 45.0f;
  static constexpr float c_height = 12.0f;
  int GetAttacks() const { return m_attacks; }

 private:
  gmCreatureJetSniper* Owner() const;
  int m_attacks = 0;
  bool m_finished = false;
};
