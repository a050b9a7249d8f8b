// The jet laser's fight with the opponent it last knew of. Airborne and sent in with the opening flag, it
// first flies (fly-aircraft command 0, stopping at the end) to 50 short of the opponent and waits half a
// second; otherwise it first strafe-flies to a random point 50 about it, over the lowest ground it finds. Then
// it strafe-flies to 50 short of the opponent and circle-strafes it, right (attack command 3) and left (2) in
// turn over the goal's whole life. Below 30 % health each leg ends 10 to one side and is followed by a simple
// gun burst (attack command 1), and an impact nearby makes it plan afresh. At rest it turns to face the
// opponent. It is finished 2 s after it last had the player in sight.
//
// States: 0 the opening approach still to be planned; 2 the opening approach planned; 3 the first attack from a
// random point about the opponent; 4 attacking; 5 attacking with side-steps at low health.
#pragma once
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

#include <cstdint>

class gmAIGoal_JetLaserCombat : public gmAIMovementGoal, public gmJetSniperGoalHelper {
 public:
  enum State : int { State_Opening = 0, State_OpeningPlanned = 2, State_FirstAttack = 3, State_Attacking = 4, State_Dodging = 5 };
  static constexpr float c_strafeDistance = 50.0f;
  static constexpr float c_heightAboveTarget = 7.0f;
  static constexpr float c_heightAboveGround = 7.0f;
  static constexpr float c_aroundHeightAboveGround = 10.0f;
  static constexpr float c_sideStep = 10.0f;
  static constexpr float c_lowHealth = 0.3f;
  static constexpr float c_turnRate = 6.28318531f;
  static constexpr float c_turnBelowSpeedSquared = 2500.0f;
  static constexpr float c_sightLost = 2.0f;
  static constexpr float c_openingWait = 0.5f;
  static constexpr int c_strafeLeft = 2;
  static constexpr int c_strafeRight = 3;
  static constexpr int c_gunBurst = 1;

  explicit gmAIGoal_JetLaserCombat(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  void HandleMessage(const gmCreatureMessage& message) override;
  bool Finished() override;
  int GetPriority() const override { return 1; }
  utPathResult* NextPath() override { return NextAircraftPath(); }
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  bool DoAlternativeToMovement() override { return false; }
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  // centre + radius along a random horizontal direction, replaced by each of three more such points that lies
  // over ground lower than the centre; at least minZ high and 10 above the ground.
  mlVector3D LowestRandomPositionAround(const mlVector3D& centre, float radius, float minZ) const;

  std::int32_t GetStrafeCommand() const { return strafeCommand; }

 private:
  // The last circle strafe planned: it alternates 3, 2, 3, ... beginning with 3.
  std::int32_t strafeCommand = c_strafeLeft;
  gmLastKnownPlayerPosition lastKnownTarget;
};
