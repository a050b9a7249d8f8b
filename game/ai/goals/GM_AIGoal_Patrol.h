// The ordinary patrol of a soldier or a squad leader: from command node to a random free linked node, else
// to the nearest free patrol node within the creature's patrol range, else a random wander that never strays
// beyond that range from where the creature was placed. At some nodes it searches, stands sentry looking
// along the node, or is removed. A squad leader drags its squad along, copying each move to its members.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_SentryPositionToFace.h"

#include <cstdint>

class gmCommandNode;

class gmAIGoal_Patrol : public gmAIMovementGoal {
 public:
  // Hint bits.
  static constexpr std::uint32_t c_hintDie = 0x4;
  static constexpr std::uint32_t c_hintSentry = 0x200;
  static constexpr std::uint32_t c_hintSearch = 0x2800;
  static constexpr std::uint32_t c_patrolNodes = 0x2600;
  static constexpr int c_defaultPatrolRange = 25;
  static constexpr float c_wanderRadius = 25.0f;
  static constexpr float c_leaderWanderRadius = 50.0f;
  static constexpr float c_wanderGrowth = 1.05f;
  static constexpr float c_wanderLimit = 200.0f;
  static constexpr float c_wanderSpread = 0.5f;
  static constexpr float c_shortestMove = 5.0f;
  // Paths shorter than this (squared, start to end) are walked.
  static constexpr float c_walkLimitSquared = 1225.0f;
  static constexpr float c_sentryLook = 10.0f;
  static constexpr float c_sentryFirstWait = 5.0f;
  static constexpr float c_sentryWait = 3.0f;
  static constexpr float c_leaderWait = 1.0f;
  static constexpr unsigned int c_searchPercent = 20;
  static constexpr int c_sargePatrolCommand = 40;
  static constexpr std::uint64_t c_spiderTankType = 0x2000ull;

  explicit gmAIGoal_Patrol(gmCreatureAI* creature);

  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  void HandleMessage(const gmCreatureMessage& message) override;
  bool CanExtendCurrentPlan() override;
  bool DoAlternativeToMovement() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override;
  void ExtendPlan(gmAIAction* action) override;

  gmCommandNode* GetNextCommandNode(bool snapToGround);
  void PlanForNode(gmCommandNode* node);

  gmCommandNode* GetTargetNode() const { return m_targetNode; }
  gmCommandNode* GetCurrentNode() const { return m_currentNode; }
  bool IsSentryMode() const { return m_sentryMode; }
  const gmSentryPositionToFace& GetPositionToFace() const { return m_positionToFace; }
  // The wander tries the last FindNextPosition made.
  int GetWanderTries() const { return m_wanderTries; }

 protected:
  // The random spot of a wander from the next position (the map is loaded).
  virtual void WanderPosition(mlVector3D& position);
  // Whether a transported creature is still kept within its patrol range.
  virtual bool ClampTransported() const { return false; }
  // One wander try at that radius: true when the spot lies on the map (and, for a leader, its squad fits).
  bool TryWander(mlVector3D& position, float radius);
  float PatrolRange() const;

  gmCommandNode* m_targetNode = nullptr;
  gmCommandNode* m_currentNode = nullptr;
  bool m_sentryMode = false;
  gmSentryPositionToFace m_positionToFace;
  int m_wanderTries = 0;
};
