// A squad member set to protect another: it holds the creature it is to protect and plans nothing of its own.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmPositionable;

class gmAIGoal_SquadProtect : public gmAIGoal {
 public:
  explicit gmAIGoal_SquadProtect(gmCreatureAI* owner) : gmAIGoal(owner) {}

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters* params) override;
  bool RequiresParameters() const override { return true; }
  void Reset() override {}
  bool Interruptable() override;

  gmPositionable* GetSubject() const { return m_subject; }

 private:
  gmPositionable* m_subject = nullptr;
};
