// What a creature remembers of its movement between frames, updated once a frame.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;

class gmCreatureMotion {
 public:
  virtual ~gmCreatureMotion() = default;
  virtual void Update(gmCreatureBase* creature, float dt) = 0;
  virtual const mlVector3D& GetVelocity() const = 0;
  virtual mlQuaternion GetOrientationDelta() const { return mlQuaternionIdentity; }
  virtual mlVector3D GetPositionDeltaAt(const mlVector3D&) const { return mlVector3DZero; }
  // Back to the state after construction.
  virtual void Initialise() = 0;
};
