// The jet sniper's attack from a snipe node: perched, it keeps its rifle's beam on its enemy and snipes once
// the beam rests on it within the rifle's range; it turns about when the enemy leaves its aiming cone, aims
// 4 above where it last saw the enemy for 4 s after losing sight of it and then gives up (unless its
// attention is at its height). When the enemy comes within 90 it plays "LAUNCHSNIPE", takes off and
// relocates: to the free snipe node whose aim node lies nearest the enemy, within 0.9 times its type's
// "SuspensionRange", flying to 15 above it and landing; without one, to a random point 135 from the enemy,
// trying again from there. After a knock-down (message 18) it goes back to its node.
//
// Debug lines, with the creature's object id: "gmAIGoal_JetSniperSniping: <id> launches" (with "LAUNCHSNIPE"),
// "gmAIGoal_JetSniperSniping: <id> moves to node <node id>" and "gmAIGoal_JetSniperSniping: <id> circles out to
// (x, y, z)".
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIAction_TurnToPosition.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

#include <string>

class gmCommandNode;
class gmCreatureBase;

class gmAIGoal_JetSniperSniping : public gmAIMovementGoal, public gmJetSniperGoalHelper {
 public:
  enum State : int {
    State_Sniping = 0,
    State_TurningAbout = 1,
    State_GoToNode = 2,
    State_Relocating = 3,
    State_AboveNode = 4,
    State_Descending = 5,
  };
  static constexpr mlVector3D c_aimOffset = mlVector3D(0.0f, 0.0f, 4.0f);
  static constexpr float c_relocateDistanceSquared = 8100.0f;
  static constexpr float c_nodeArrivalSquared = 6.25f;
  static constexpr float c_heightAboveNode = 15.0f;
  static constexpr float c_circleRadius = 135.0f;
  static constexpr float c_circleRetrySquared = 4556.25f;
  static constexpr int c_circleDraws = 9;
  static constexpr float c_rangeFraction = 0.9f;
  static constexpr float c_defaultSuspensionRange = 1000.0f;
  static constexpr float c_sightMemory = 0.5f;
  static constexpr float c_lostSightAim = 4.0f;
  // The body's "LAUNCHSNIPE", "SURPRISED" and "RELAX".
  static constexpr int c_launchAnim = 15;
  static constexpr int c_surprisedAnim = 8;
  static constexpr int c_relaxAnim = 9;

  explicit gmAIGoal_JetSniperSniping(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  bool RequiresParameters() const override { return true; }
  void Reset() override;
  void Exit() override;
  void HandleMessage(const gmCreatureMessage& message) override;
  bool PassParameters(gmAiGoalType type, gmAIGoalParameters& params) override;
  bool Finished() override { return finished; }
  utPathResult* NextPath() override { return NextAircraftPath(); }
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  bool DoAlternativeToMovement() override { return state == State_Sniping || state == State_Descending; }
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  gmCommandNode* GetNode() const { return node; }
  float GetRangeSquared() const { return rangeSquared; }
  const gmAIAction_TurnToPosition& GetTurnAction() const { return turnAction; }

 private:
  mlVector3D TargetPosition() const;
  void ReleaseNode();
  void TurnAbout();
  void Report(const std::string& what) const;

  gmAIAction_TurnToPosition turnAction;
  gmCreatureBase* target = nullptr;
  gmLastKnownPlayerPosition lastKnownTarget;
  gmCommandNode* node = nullptr;
  float rangeSquared = -1.0f;
  bool finished = false;
};
