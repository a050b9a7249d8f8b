// A leader's order: each member visited leaves its patrol and takes the goal with the order's parameters.
// The parameters are the visitor's working copy: the derived orders write a per-member value into them.
#pragma once
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_AiGoalType.h"
#include "game/ai/squads/GM_SquadMemberVisitor.h"

class gmSquadMemberGiveGoalOrder : public gmSquadMemberVisitor {
 public:
  gmSquadMemberGiveGoalOrder(const gmAIGoalParameters& parameters, gmAiGoalType goal)
      : m_parameters(parameters), m_goal(goal) {}
  void Visit(gmCreatureAI* member, int index) const override;

  const gmAIGoalParameters& GetParameters() const { return m_parameters; }
  gmAiGoalType GetGoal() const { return m_goal; }

 protected:
  mutable gmAIGoalParameters m_parameters;
  gmAiGoalType m_goal;
};
