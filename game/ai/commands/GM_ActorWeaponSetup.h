// How an actor carries one weapon: filled in by the owning actor after it constructs its actor weapon and
// before it initialises it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponTypes.h"

#include <cstdint>

class gmActorBase;

struct gmActorWeaponSetup {
  // How the weapon is mounted and aimed: 0 the muzzle node itself, 1 and 2 a world transform at the node,
  // 3 a transform local to the node.
  enum AimMode : int { AimMode_Node = 0, AimMode_World = 1, AimMode_WorldLookAt = 2, AimMode_NodeLocal = 3 };

  explicit gmActorWeaponSetup(gmActorBase* owner) : actor(owner) {}

  gmActorBase* actor;
  // The number of weapon types until the owner sets a real one.
  gmWeaponTypes::WeaponType weaponType = static_cast<gmWeaponTypes::WeaponType>(gmWeaponTypes::c_weaponTypeCount);
  // Used when Initialise is given no node.
  std::int16_t muzzleNodeIndex = -1;
  // Largest angle between muzzle and body facing; 0 or less: unconstrained.
  float muzzleConstraintAngle = -1.0f;
  // Added to the target, in the actor's space.
  mlVector3D targetOffset = mlVector3DZero;
  // Seconds between shots of the commands that fire while moving.
  float fireInterval = 0.5f;
  // Sideways aim offset, heavy grunts only.
  float sideOffset = 0.0f;
  bool protectFriends = false;
  std::uint64_t protectedCreatureTypes = 0x79D0FFC00ull;
  mlVector3D muzzleOffset = mlVector3DZero;
  mlQuaternion muzzleRotation = mlQuaternionIdentity;
  int aimMode = AimMode_Node;
  float minElevation = -1.5707964f;
  float maxElevation = 1.5707964f;
};
