// Keeping near another creature: whenever the plan runs empty it plans a move to the followed creature
// (through the movement goal's path search, or straight when path search is off), and with continuous path
// update on it moves the running move's destination onto the followed creature on every third simulation
// frame. An aircraft in vehicle form that is steeply above or below the creature it follows (more than 25
// degrees) and almost still (speed below 10) heads for a spot 70 to 90 above it instead, up to 40 off to the
// sides, unless it follows a player hidden in the trees' shadow (then it sets state flag 0x20000000 and heads
// for the player). FindNextPosition offers the followed creature's position or, failing that, up to 30
// random spots about 10 from it. The goal never finishes by itself.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

#include <cstdint>

class gmAction_MoveToLocationBase;
class gmCreatureBase;

class gmAIGoal_FollowCreature : public gmAIMovementGoal {
 public:
  // Steeper than this (radians) above or below and slower than c_hoverSpeed: the aircraft rises above it.
  static constexpr float c_steepElevation = 0.4363323f;
  static constexpr float c_hoverSpeed = 10.0f;
  static constexpr float c_hoverHeight = 70.0f;
  static constexpr float c_hoverHeightSpread = 20.0f;
  static constexpr float c_hoverSideSpread = 40.0f;
  static constexpr std::uint64_t c_followedInTreeShadow = 0x20000000ull;
  static constexpr std::uint64_t c_playerType = 0x2ull;
  // Destinations are re-aimed on frames that are multiples of this.
  static constexpr int c_updateEveryFrames = 3;
  // FindNextPosition's tests and its random spots.
  static constexpr float c_boundaryMargin = 0.5f;
  static constexpr float c_newSpotSquared = 49.0f;
  static constexpr float c_spotRadius = 10.0f;
  static constexpr float c_spotSpreadStart = 0.2f;
  static constexpr float c_spotSpreadGrowth = 1.05f;
  static constexpr int c_spotTries = 30;
  static constexpr int c_snappedFromSpot = 4;

  gmAIGoal_FollowCreature(gmCreatureAI* creature, float distance);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  bool Finished() override { return false; }
  bool Interruptable() override;
  bool CanExtendCurrentPlan() override;
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override {}
  void ExtendPlan(gmAIAction* action) override;

  virtual void SetUsePathfinding(bool on) { m_usePathfinding = on; }
  virtual void SetContinuousPathUpdate(bool on) { m_continuousPathUpdate = on; }
  virtual void UpdateDestination(float dt, gmAction_MoveToLocationBase* moveAction);

  gmCreatureBase* GetFollowed() const { return m_followed; }
  float GetDistance() const { return m_distance; }
  bool UsesPathfinding() const { return m_usePathfinding; }
  bool UpdatesContinuously() const { return m_continuousPathUpdate; }

 protected:
  // The running move: the plan's front when it is a move to a location, else null.
  gmAction_MoveToLocationBase* RunningMove() const;
  // A straight path from the creature to `to`, after a reset of the movement goal.
  utPathResult* StraightPathTo(const mlVector3D& to);
  // A move action along the path handed to ExtendPlan.
  void PlanMove(utPathResult* path);
  static int SimulationFrame();

  gmCreatureBase* m_followed = nullptr;
  float m_distance;
  bool m_usePathfinding = true;
  bool m_continuousPathUpdate = true;
};
