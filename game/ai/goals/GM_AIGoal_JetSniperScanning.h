// The sniper's look-out from where it stands: its sniping sensor ranges on, it watches until it sees its
// opponent, and is then finished.
#pragma once
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"

class gmCreatureJetSniper;

class gmAIGoal_JetSniperScanning : public gmAIGoal_FindPlayer {
 public:
  explicit gmAIGoal_JetSniperScanning(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return true; }

 private:
  gmCreatureJetSniper* Owner() const;

  bool m_finished = false;
};
