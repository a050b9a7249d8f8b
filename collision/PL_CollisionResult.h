// The answer of every collision query and test: when contact begins (2.0 for none), how deep, where, the
// normal from the second shape toward the first, and the material and user data met.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionMaterial;

class plCollisionResult {
 public:
  plCollisionResult() { Reset(); }

  // No contact: time 2.0, depth 0, point and normal zero, no material or user data.
  void Reset();
  // A contact found by a pair test: no material or user data.
  void SetContact(float contactTime, float contactDepth, const mlVector3D& contactPoint,
                  const mlVector3D& contactNormal);

  float time;
  float depth;
  mlVector3D point;
  mlVector3D normal;
  const plCollisionMaterial* material;
  void* userData;

  // The time that means no contact.
  static constexpr float kNoContact = 2.0f;
};

// A contact at time 0 that pushes by `push` from `point`; a zero push is no contact (false, result untouched).
bool BuildResult(plCollisionResult& result, const mlVector3D& point, const mlVector3D& push);
