/*
 * Translates the names used in hit-location files into numbers, and body-part ids back into names.
 * A name's position in its table fixes its number: a hit location becomes a single bit, a model
 * type a plain index.
 */
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"

// Reordering changes the ids: "Head" is at index 4, so its id is 1 << 4 = 16.
const char* const gmHitLocationTypes::c_hitLocationNames[c_hitLocationCount] = {
    "Standard",     "SubEntityContainer", "UpperBody",   "LowerBody",     "Head",          "LeftArm",
    "LeftUpperArm", "LeftForeArm",        "RightArm",    "RightUpperArm", "RightForeArm",  "LeftLeg",
    "LeftThigh",    "LeftShin",           "LeftFoot",    "RightLeg",      "RightThigh",    "RightShin",
    "RightFoot",    "Fuselage",           "TankBarrel",  "Turret",        "LeftWing",      "RightWing",
    "Rotor",        "Weapon_LeftHand",    "Weapon_RightHand", "Shield",
};

const char* const gmHitLocationTypes::c_collisionModelTypeNames[c_collisionModelTypeCount] = {
    "Sphere", "Mesh", "Box", "Cylinder", "BoxAA", "CylinderAA", "Capsule", "MeshAA",
};

int gmGetHitLocationID(const qorString& name) {
  for (int i = 0; i < gmHitLocationTypes::c_hitLocationCount; ++i)
    if (name == gmHitLocationTypes::c_hitLocationNames[i]) return 1 << i;
  return 0;
}

// With several bits set the lowest one wins: 48 (16 + 32) gives "Head", not "LeftArm". Zero gives
// the empty string.
const char* gmGetHitLocationName(int id) {
  for (int i = 0; i < gmHitLocationTypes::c_hitLocationCount; ++i)
    if ((static_cast<unsigned int>(id) >> i & 1u) != 0) return gmHitLocationTypes::c_hitLocationNames[i];
  return "";
}

int gmGetCollisionModelType(const qorString& name) {
  for (int i = 0; i < gmHitLocationTypes::c_collisionModelTypeCount; ++i)
    if (name == gmHitLocationTypes::c_collisionModelTypeNames[i]) return i;
  return gmHitLocationTypes::c_noModelType;
}
