// One strike's hit record, shared by the melee combo and the punch: the hit window as fractions of the strike
// animation (both ends inside), the striking node of the actor's animation actor and the point on it where the
// damage sphere rides, the punch's sphere radius and shake, and the two ends of the strike's motion trail.
// Points of the node are placed in the world rotated by the node but never scaled.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class anAnimationActor;
class anAnimationActorNodeData;

class gmMeleeHitData {
 public:
  float windowStart = 0.0f;
  float windowEnd = 1.0f;
  std::int16_t strikingNode = -1;
  anAnimationActorNodeData* strikingNodeData = nullptr;
  mlVector3D strikeOffset = mlVector3DZero;
  float radius = 1.0f;
  float shakeStrength = 0.0f;
  mlVector3D trailStart = mlVector3DZero;
  mlVector3D trailEnd = mlVector3DZero;

  // The striking node's data on `actor`; null for node -1, a node the actor has not, or no actor.
  void LookUpNode(const anAnimationActor* actor);
  bool InWindow(float fraction) const { return windowStart <= fraction && fraction <= windowEnd; }
  // The world point of `local` on the striking node: the node's world translation plus the vector turned by
  // the node's rotation. False (and `out` unchanged) without node data.
  bool PlacePoint(const anAnimationActor* actor, const mlVector3D& local, mlVector3D& out) const;
};
