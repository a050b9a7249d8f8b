#include "game/weapons/testweapon/GM_TestWeaponWeapon.h"
