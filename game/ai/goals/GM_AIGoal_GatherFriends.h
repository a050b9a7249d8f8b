// A medium soldier that has spotted the player fetches help first: it walks to up to two nearby idle medium
// soldiers in turn and calls each to gather, then heads for the player's last known position, and at the end
// sends the gathered group, itself included, into the attack together.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

#include <vector>

class gmAIGoal_GatherFriends : public gmAIMovementGoal {
 public:
  enum State : int { State_Gathering = 0, State_GoingToPlayer = 1, State_Done = 2 };
  struct Friend {
    gmCreatureAI* creature = nullptr;
    bool toGather = false;
  };
  static constexpr std::uint64_t c_mediumGruntType = 0x800ull;
  static constexpr float c_candidateSquared = 122500.0f;
  static constexpr float c_lostSquared = 90000.0f;
  static constexpr float c_callSquared = 169.0f;
  static constexpr float c_joinSquared = 400.0f;
  static constexpr int c_gatherCount = 2;
  static constexpr int c_listRoom = 8;
  // The creature-type state of a soldier ready for the gathered attack.
  static constexpr std::uint64_t c_readyState = 0x8000000ull;

  explicit gmAIGoal_GatherFriends(gmCreatureAI* creature);
  ~gmAIGoal_GatherFriends() override = default;

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override;
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override { return m_owner->GetPlanSize() == 0; }
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& out) override;
  void OnPathfindFailed() override;
  void ExtendPlan(gmAIAction* action) override;

  const std::vector<Friend>& GetFriends() const { return m_friends; }
  int GetState() const { return m_state; }
  gmCreatureAI* GetCurrentTarget() const { return m_currentTarget; }

 private:
  // An idle medium soldier out of any squad.
  static bool IsIdleMediumSoldier(const gmCreatureAI* c);

  std::vector<Friend> m_friends;
  bool m_pathFailed = false;
  int m_state = State_Gathering;
  gmCreatureAI* m_currentTarget = nullptr;
};
