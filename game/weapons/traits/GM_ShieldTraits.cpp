/*
 * Defines the shield record that creatures share by its address.
 */
#include "game/weapons/traits/GM_ShieldTraits.h"

const gmShieldTraits c_shieldTraitsMediumGrunt = {};
