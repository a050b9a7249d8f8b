// One value of a gun's state that its owner reads or writes by key (a charge level, a heat, a counter).
#pragma once

struct gmWeaponState {
  float value = 0.0f;
};
