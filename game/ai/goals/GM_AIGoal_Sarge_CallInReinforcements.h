// The sergeant's call for reinforcements. Least form: he fires his signal flare (his body's command 16) and,
// once it has flown, calls in his linked creatures (command 17); then the goal is finished. A body without
// one of the commands passes over it.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmCommandBase;

class gmAIGoal_Sarge_CallInReinforcements : public gmAIGoal {
 public:
  static constexpr int c_flareCommand = 16;
  static constexpr int c_callCommand = 17;

  explicit gmAIGoal_Sarge_CallInReinforcements(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_step == Step_Done; }
  bool Interruptable() override { return m_step == Step_Done; }

 private:
  enum Step : int { Step_Flare, Step_Call, Step_Done };
  gmCommandBase* Command(int index) const;

  Step m_step = Step_Flare;
  gmCommandBase* m_running = nullptr;
};
