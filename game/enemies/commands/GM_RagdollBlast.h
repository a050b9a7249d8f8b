// How a blast throws a soldier's ragdoll, shared by the death and the knock-down: the force by the weapon that
// made the blast, and the centre the explosion is applied from, turned under the body so it lifts as it throws.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmDamageDetails;

class gmRagdollBlast {
 public:
  // A hit's explosion is applied this fraction of the body's collision radius below the hit.
  static constexpr float c_hitLowering = 0.1f;
  // Weapon types whose blasts throw harder.
  static constexpr int c_explosionBlast = 2;
  static constexpr int c_grenadeLauncher = 15;
  static constexpr int c_limpetMine = 19;
  static constexpr int c_dropMine = 20;

  // The hit's push strength, doubled for a grenade and 2.5 times for an explosion blast or a mine.
  static float Force(const gmDamageDetails& hit);
  // The point the explosion is applied from: the hit's direction from the body, its distance clamped to
  // 2.7-5, turned down about the horizontal axis across it; straight under the body when the turn passes
  // over it. A hit straight above or below the body is applied `c_hitLowering` × `radius` below the hit.
  static mlVector3D Centre(const mlVector3D& bodyPosition, const mlVector3D& hitPosition, float radius);
};
