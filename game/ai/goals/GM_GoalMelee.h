// The melee goal's choices: what a soldier does next at outer, feint and hitting range, which combo it
// throws, and its short pause between moves; weighted tables filled once, by the first melee goal made.
#pragma once
#include "game/ai/goals/UT_ProbabilityDistribution.h"
#include "game/enemies/commands/GM_MeleeComboID.h"

// The melee goal's kinds of action.
enum MeleeActionType : int {
  MeleeAction_Wait = 0,
  MeleeAction_Combo = 1,
  MeleeAction_ChosenCombo = 2,
  MeleeAction_Block = 3,
  MeleeAction_CloseInAndPunch = 4,
  MeleeAction_CloseInFar = 5,
  MeleeAction_CloseIn = 6,
  MeleeAction_None7 = 7,
  MeleeAction_None8 = 8,
  MeleeAction_History = 9,
};

class GoalMelee {
 public:
  static constexpr int c_tableCapacity = 8;
  static constexpr int c_comboCapacity = 7;

  static utProbabilityDistribution<MeleeActionType> c_outerRangeProbabilities;
  static utProbabilityDistribution<MeleeActionType> c_feintRangeProbabilities;
  static utProbabilityDistribution<MeleeActionType> c_hitRangeProbabilities;
  static utProbabilityDistribution<gmMeleeComboID> c_comboProbabilities;
  static utProbabilityDistribution<MeleeActionType> c_secondaryActivityProbabilities;

  // Outer, feint, hit, secondary activity, combo.
  static void DefineMeleeProbabilityDistributions();
};
