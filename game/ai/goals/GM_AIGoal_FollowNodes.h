// Follows a chain of command nodes from the creature's first node ("FirstNode"), doing at each node what its
// hint asks (attack, search, change form, die). A creature a bunker spawner lets out under script control
// walks out this way, ignoring the bunker's reservations; at the chain's end it becomes an ordinary creature
// and the goal is finished. It cannot be interrupted. Each move of a spawned creature's walk out triggers its
// spawner's spawn event, with the debug line "gmAIGoal_FollowNodes: creature <id> moves for (x, y) and triggers
// "<event>"".
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

#include <cstdint>

class gmCommandNode;

class gmAIGoal_FollowNodes : public gmAIMovementGoal {
 public:
  static constexpr std::uint32_t c_hintAttack = 0x2;
  static constexpr std::uint32_t c_hintDie = 0x4;
  static constexpr std::uint32_t c_hintAttackLoop = 0x8;
  static constexpr std::uint32_t c_hintSearch = 0x800;
  static constexpr std::uint32_t c_hintTransform = 0x1000;
  static constexpr float c_attackLoopTime = 5.0f;
  static constexpr float c_noDistanceLimit = 3.4028235e37f;

  explicit gmAIGoal_FollowNodes(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return false; }
  bool CanExtendCurrentPlan() override;
  bool DoAlternativeToMovement() override;
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override;
  void ExtendPlan(gmAIAction* action) override;

  gmCommandNode* GetNextCommandNode();
  void PlanForAction(std::uint32_t hintBits);

  gmCommandNode* GetFirstNode() const { return m_firstNode; }
  gmCommandNode* GetTargetNode() const { return m_targetNode; }
  gmCommandNode* GetCurrentNode() const { return m_currentNode; }

 private:
  bool Scripted() const;
  void ReleaseNodes();

  gmCommandNode* m_firstNode = nullptr;
  gmCommandNode* m_targetNode = nullptr;
  gmCommandNode* m_currentNode = nullptr;
  bool m_finished = false;
};
