// One value of a gun's state that its owner reads or writes by key (a charge level, a heat, a counter), a
// point (the value and the two words after it), or the creature a gun's beam rests on.
#pragma once

class gmCreatureBase;

struct gmWeaponState {
  float value = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  gmCreatureBase* creature = nullptr;
};
