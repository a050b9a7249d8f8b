/*
 * Passes the collision type mask on to the beam ray.
 */
#include "game/weapons/logic/GM_WeaponLogic2_TractorBeam.h"

gmWeaponLogic2_TractorBeam::gmWeaponLogic2_TractorBeam(unsigned int collisionTypeMask)
    : gmWeaponLogic2_BeamRay(collisionTypeMask) {}
