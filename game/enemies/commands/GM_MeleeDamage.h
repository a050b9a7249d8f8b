// The damage of blow `attack` (0 to 2) of a melee type from the weapon system's tuning; 0 without the weapon
// system, for a type outside the table or one whose tuning the level has not built, or a blow outside 0 to 2.
#pragma once

float gmMeleeDamage(int meleeType, int attack);
