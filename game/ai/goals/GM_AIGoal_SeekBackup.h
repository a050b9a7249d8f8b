// A soldier that walks to its closest friend and is done once within 5 of where it was heading.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_SeekBackup : public gmAIMovementGoal {
 public:
  static constexpr float c_arrivedSquared = 25.0f;

  explicit gmAIGoal_SeekBackup(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}
  ~gmAIGoal_SeekBackup() override = default;

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool CanExtendCurrentPlan() override { return m_owner->GetPlanSize() < 2; }
  // The backup opportunity's closest friend; false without one.
  bool FindNextPosition(mlVector3D& out) override;
  void ExtendPlan(gmAIAction* action) override;

  bool IsPlanExtended() const { return m_planExtended; }

 private:
  bool m_planExtended = false;
  bool m_finished = false;
};
