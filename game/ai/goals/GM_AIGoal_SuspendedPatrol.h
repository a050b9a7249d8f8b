// The patrol of a suspended (hanging) creature, and the goal a creature holds while suspended or being
// started: to the first free link of its node, one random try when it has no node, straight suspended moves,
// and a full stop once it has planned a sentry node.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

#include <cstdint>

class gmCommandNode;

class gmAIGoal_SuspendedPatrol : public gmAIMovementGoal {
 public:
  static constexpr std::uint32_t c_hintSentry = 0x200;
  static constexpr std::uint32_t c_patrolNodes = 0x2600;
  static constexpr int c_defaultPatrolRange = 25;
  static constexpr float c_wanderRadius = 25.0f;
  static constexpr float c_leaderWanderRadius = 50.0f;
  static constexpr float c_wanderSpread = 0.5f;
  static constexpr float c_shortestMove = 5.0f;

  explicit gmAIGoal_SuspendedPatrol(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  bool CanExtendCurrentPlan() override;
  bool DoAlternativeToMovement() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override;
  void ExtendPlan(gmAIAction* action) override;

  gmCommandNode* GetNextCommandNode();

  gmCommandNode* GetTargetNode() const { return m_targetNode; }
  gmCommandNode* GetCurrentNode() const { return m_currentNode; }
  bool IsAtSentryNode() const { return m_atSentryNode; }

 private:
  float PatrolRange() const;

  gmCommandNode* m_targetNode = nullptr;
  gmCommandNode* m_currentNode = nullptr;
  bool m_atSentryNode = false;
};
