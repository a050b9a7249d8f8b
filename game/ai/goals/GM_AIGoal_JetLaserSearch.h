// The jet laser's search: it flies to where its opponent was last known, hovers there a while and is then
// finished.
#pragma once
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"

class gmCreatureJetSniper;

class gmAIGoal_JetLaserSearch : public gmAIGoal_FindPlayer {
 public:
  explicit gmAIGoal_JetLaserSearch(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return true; }
  static constexpr float c_hover = 5.0f;
  static constexpr float c_height = 12.0f;

 private:
  gmCreatureJetSniper* Owner() const;
  bool m_started = false;
  float m_hovered = 0.0f;
  bool m_finished = false;
};
