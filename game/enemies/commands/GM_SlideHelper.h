// What the soldiers' knock-back and knock-down share: the body's forward axis, the facing of the attacker
// that last hurt it, the turn that faces a blow, and a slide clipped a unit short of the walkable area's edge.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmActorSimple;

class gmSlideHelper {
 public:
  // How far inside the walkable area a clipped slide ends.
  static constexpr float c_margin = 1.0f;

  // The object id of the actor's creature's placement, -1 without one (for debug lines).
  static int CreatureId(const gmActorSimple& actor);
  // The first row of the actor's transform, with the transform's scale taken out.
  static mlVector3D Forward(const gmActorSimple& actor);
  // The forward axis of the attacker the creature's knowledge model last recorded as hurting it; without
  // one, the actor's backward direction. Not normalised.
  static mlVector3D AttackerFacingOrBackward(const gmActorSimple& actor);
  // The turn about Z that faces back along `direction`.
  static mlQuaternion FacingAgainst(const mlVector3D& direction);
  // `distance` along the unit `direction` from the actor, clipped to the navigation sector under it: the
  // distance to the clipped end less the margin, never below 0. Unclipped without a sector there.
  static float ClipSlide(const gmActorSimple& actor, const mlVector3D& direction, float distance);
};
