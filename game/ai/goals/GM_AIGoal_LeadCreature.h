// Running ahead of another creature (the one the goal is given): the running move's destination is kept 50
// in front of the led creature along its motion and 15 to one side (its own position while it stands
// still), pulled onto the navigation map. Within sqrt(150) of that point the leader swaps sides, at most
// maximum swaps + 1 times (a maximum of 0 to 2 drawn at each reset and plan extension). A shield-arm soldier
// that has used up its swaps turns its back to its heading and unwraps from its ball form towards a point
// 14 ahead once its plan is empty, then asks its logic for a new goal (message 10 to itself) on every update
// with an empty plan. It is finished within 5 of where its plan ends.
#pragma once
#include "game/ai/goals/GM_AIGoal_FollowCreature.h"

class gmAIGoal_LeadCreature : public gmAIGoal_FollowCreature {
 public:
  enum UnwrapState : int { Unwrap_Leading = 0, Unwrap_SwapsUsedUp = 1, Unwrap_Done = 2 };
  enum Side : int { Side_Right = 0, Side_Left = 1 };
  static constexpr float c_ahead = 50.0f;
  static constexpr float c_aside = 15.0f;
  static constexpr float c_stillSpeed = 0.01f;
  static constexpr float c_swapWithinSquared = 150.0f;
  static constexpr int c_maxSwapsChoices = 3;
  static constexpr float c_finishedWithinSquared = 25.0f;
  static constexpr std::uint64_t c_shieldArmType = 0x20000ull;
  static constexpr float c_unwrapAhead = 14.0f;
  static constexpr float c_unwrapNearestSquared = 100.0f;
  static constexpr float c_groundProbe = 10.0f;
  static constexpr float c_groundProbeRadius = 1.0f;

  gmAIGoal_LeadCreature(gmCreatureAI* creature, float distance);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override;
  void ExtendPlan(gmAIAction* action) override;
  void UpdateDestination(float dt, gmAction_MoveToLocationBase* moveAction) override;

  int GetSide() const { return m_side; }
  int GetSwaps() const { return m_swaps; }
  int GetMaximumSwaps() const { return m_maximumSwaps; }
  int GetUnwrapState() const { return m_unwrapState; }
  // Where the last destination update aimed the running move.
  const mlVector3D& GetLastDestination() const { return m_lastDestination; }

 private:
  // An integer below n from the shared generator.
  static int Below(int n);
  void TryUnwrap();

  int m_side = Side_Right;
  int m_swaps = 0;
  int m_maximumSwaps = 0;
  int m_unwrapState = Unwrap_Leading;
  mlVector3D m_lastDestination = mlVector3DZero;
};
