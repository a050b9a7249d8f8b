// The jet laser's patrol. On the ground it takes off first, launching to 50 above the ground where its planned
// moves end; airborne, it flies (fly-aircraft command 0, never stopping) from patrol node to patrol node, 15
// above the ground or at its own height, following a node's links at random; a node without links or with
// hint bit 0x2000 gives a random free node of its patrol list instead, and without any it flies to random
// points 128 to 192 about its placement, 50 or more from where its moves end. A squad follower not yet called
// by its leader keeps formation behind the leader instead. A suspended flyer's moves are carried out as
// suspended moves. It never finishes by itself. States: 0 on the ground, take-off not yet planned; 1 the
// take-off point chosen, the next move a launch; 2 airborne, patrolling.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

class gmCommandNode;

class gmAIGoal_JetLaserPatrol : public gmAIMovementGoal, public gmJetSniperGoalHelper {
 public:
  enum State : int { State_OnGround = 0, State_Launch = 1, State_Patrolling = 2 };
  static constexpr float c_takeOffHeight = 50.0f;
  static constexpr float c_takeOffLeast = 15.0f;
  static constexpr float c_heightAboveGround = 15.0f;
  static constexpr std::uint32_t c_randomNodeHint = 0x2000u;
  static constexpr float c_wanderDistance = 160.0f;
  static constexpr float c_wanderSpread = 0.2f;
  static constexpr float c_wanderLeastSquared = 2500.0f;
  static constexpr int c_wanderDraws = 9;

  explicit gmAIGoal_JetLaserPatrol(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  utPathResult* NextPath() override { return NextAircraftPath(); }
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  void InitialiseNextPosition(mlVector3D& position) override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  gmCommandNode* GetNode() const { return node; }

 private:
  gmCommandNode* NextNode() const;

  gmCommandNode* node = nullptr;
};
