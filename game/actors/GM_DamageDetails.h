// One application of damage: who hit whom, how, where and how hard.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;

class gmDamageDetails {
 public:
  gmCreatureBase* attacker = nullptr;
  gmCreatureBase* target = nullptr;
  int hitType = 1;
  int weaponType = -1;
  int bodyPart = 0;
  mlVector3D direction = mlVector3DZero;
  mlVector3D position = mlVector3DZero;
  float amount = 0.0f;
  // The projectile that carried the damage (null for a direct hit) and the creature that fired it.
  const void* projectile = nullptr;
  gmCreatureBase* projectileOwner = nullptr;
  int comboIndex = 0;
  mlVector3D normal = mlVector3DZero;
  float force = 0.0f;
};
