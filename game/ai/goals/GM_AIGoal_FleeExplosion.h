// Getting out of the way of an incoming projectile: once, as it becomes current, the goal picks a landing
// place off the projectile's path (ahead along its travel, to either side, or anywhere) and plans a run or a
// dive there, perhaps after an alert. Medium soldiers pick their way from weighted tables; everything else
// dives to the side away from the travel. When the plan has run out the creature searches for its opponent.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/goals/UT_ProbabilityDistribution.h"

class gmAIGoal_FleeExplosion : public gmAIGoal {
 public:
  enum AvoidanceAction : int { AvoidanceAction_Run = 0, AvoidanceAction_Dive = 1, AvoidanceAction_Nothing = 2 };
  enum AvoidanceLogic : int {
    AvoidanceLogic_Along = 0,
    AvoidanceLogic_AgainstTravel = 1,
    AvoidanceLogic_WithTravel = 2,
    AvoidanceLogic_Random = 3,
  };
  static constexpr int c_attempts = 5;
  static constexpr float c_nearest = 8.0f;
  static constexpr float c_farthest = 26.0f;
  static constexpr float c_steepness = 0.3f;
  static constexpr float c_groundProbe = 10.0f;
  static constexpr float c_offsetLength = 0.2f;
  static constexpr std::uint64_t c_mediumGruntType = 0x800ull;
  static constexpr std::uint32_t c_grenadeTrait = 0x2;
  static constexpr float c_grenadeAlertChance = 0.2f;
  static constexpr float c_alertChance = 0.5f;

  static utProbabilityDistribution<AvoidanceAction> c_grenadeGruntAvoidanceActionProbabilities;
  static utProbabilityDistribution<AvoidanceLogic> c_grenadeGruntAvoidanceLogicProbabilities;
  static utProbabilityDistribution<AvoidanceAction> c_mediumGruntAvoidanceActionProbabilities;
  static utProbabilityDistribution<AvoidanceLogic> c_mediumGruntAvoidanceLogicProbabilities;
  static bool s_initialisedStaticData;

  explicit gmAIGoal_FleeExplosion(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override;
  bool Interruptable() override;

  // Puts the position into its sector and on the ground there; true when it is reachable in a straight line,
  // 8 to 26 away and no steeper than 0.3.
  bool ValidateLandPosition(mlVector3D& position);
};
