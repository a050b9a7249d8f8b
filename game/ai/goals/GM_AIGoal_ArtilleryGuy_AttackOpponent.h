// The artillery soldier's attack: while its opponent stands within its mortars' reach it plans one salvo at
// a time (the salvo waits for the body's attack permission), turning its body to the opponent as it fires.
// The parameter is the number of salvos a plan holds.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_ArtilleryGuy_AttackOpponent : public gmAIGoal {
 public:
  gmAIGoal_ArtilleryGuy_AttackOpponent(gmCreatureAI* creature, float salvos) : gmAIGoal(creature), m_salvos(salvos) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
  bool Interruptable() override { return true; }
  float GetSalvos() const { return m_salvos; }
  int GetPlannedSalvos() const { return m_planned; }

 private:
  float m_salvos;
  int m_planned = 0;
};
