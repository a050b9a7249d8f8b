// The id of a melee combo: a row of the combo table, drawn by the melee goal and handed to the combo action.
#pragma once

enum gmMeleeComboID : int {
  MeleeCombo_0 = 0,
  MeleeCombo_1 = 1,
  MeleeCombo_2 = 2,
  MeleeCombo_3 = 3,
  MeleeCombo_4 = 4,
  MeleeCombo_5 = 5,
  MeleeCombo_6 = 6,
  MeleeCombo_Count = 7,
};
