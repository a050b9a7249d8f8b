// One small metal fragment of a blast: a clone of a damage-model mesh that flies ballistically under gravity
// and turns by a fixed step each update. Fragments collide with nothing.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gxSceneNode;

class gmDamageGib {
 public:
  static constexpr float c_gravity = -29.4f;
  // The push acts on a body of this mass for one step.
  static constexpr float c_pushMass = 50.0f;
  // The spin's share of a step.
  static constexpr float c_spinDivisor = 5.0f;
  static constexpr float c_scale = 0.5f;
  static constexpr float c_scaleVariation = 0.25f;

  explicit gmDamageGib(gxSceneNode* fragmentNode) : node(fragmentNode) {}

  // Places and launches the fragment: its scale drawn, its velocity from the push, its per-update turn from
  // the spin.
  void Initialise(const mlVector3D& position, const mlQuaternion& orientation, const mlVector3D& push,
                  const mlVector3D& spin, float dt);
  // Gravity, one step of motion, one turn.
  void Update(float dt);

  gxSceneNode* node;
  mlVector3D velocity = mlVector3DZero;
  mlQuaternion spin = mlQuaternionIdentity;
};
