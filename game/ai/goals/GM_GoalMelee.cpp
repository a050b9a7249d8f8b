/*
 * Builds the melee goal's weighted choice tables. The five tables are constructed empty with fixed
 * capacities during static initialisation and hold no choices until
 * DefineMeleeProbabilityDistributions runs. That must happen once, before the first pick, since it
 * adds entries without clearing what is there.
 */
#include "game/ai/goals/GM_GoalMelee.h"

utProbabilityDistribution<MeleeActionType> GoalMelee::c_outerRangeProbabilities(GoalMelee::c_tableCapacity);
utProbabilityDistribution<MeleeActionType> GoalMelee::c_feintRangeProbabilities(GoalMelee::c_tableCapacity);
utProbabilityDistribution<MeleeActionType> GoalMelee::c_hitRangeProbabilities(GoalMelee::c_tableCapacity);
utProbabilityDistribution<gmMeleeComboID> GoalMelee::c_comboProbabilities(GoalMelee::c_comboCapacity);
utProbabilityDistribution<MeleeActionType> GoalMelee::c_secondaryActivityProbabilities(GoalMelee::c_tableCapacity);

void GoalMelee::DefineMeleeProbabilityDistributions() {
  // The weights are not scaled to sum to 1: these four add up to 7.
  c_outerRangeProbabilities.AddValue(MeleeAction_CloseInFar, 3.0f);
  c_outerRangeProbabilities.AddValue(MeleeAction_CloseIn, 2.0f);
  c_outerRangeProbabilities.AddValue(MeleeAction_CloseInAndPunch, 1.5f);
  c_outerRangeProbabilities.AddValue(MeleeAction_Wait, 0.5f);

  c_feintRangeProbabilities.AddValue(MeleeAction_Combo, 3.0f);
  c_feintRangeProbabilities.AddValue(MeleeAction_Wait, 3.0f);
  c_feintRangeProbabilities.AddValue(MeleeAction_Block, 0.2f);
  // Takes one of the table's eight slots although its weight is zero.
  c_feintRangeProbabilities.AddValue(MeleeAction_None7, 0.0f);
  c_feintRangeProbabilities.AddValue(MeleeAction_CloseInAndPunch, 3.0f);
  c_feintRangeProbabilities.AddValue(MeleeAction_CloseIn, 7.0f);

  c_hitRangeProbabilities.AddValue(MeleeAction_Wait, 0.2f);
  c_hitRangeProbabilities.AddValue(MeleeAction_Combo, 1.0f);
  c_hitRangeProbabilities.AddValue(MeleeAction_ChosenCombo, 2.0f);
  c_hitRangeProbabilities.AddValue(MeleeAction_Block, 0.2f);

  c_secondaryActivityProbabilities.AddValue(MeleeAction_Wait, 1.0f);

  // Adds combo ids 2 to 6 with equal weight, five entries in a table with room for seven.
  for (int combo = 2; combo <= 6; ++combo) c_comboProbabilities.AddValue(static_cast<gmMeleeComboID>(combo), 1.0f);
}
