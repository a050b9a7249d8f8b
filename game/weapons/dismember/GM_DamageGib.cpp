/*
 * Flies a fragment in simple steps: Initialise turns a push and a spin into a velocity and a fixed
 * turn, and Update applies both to the pose. The scene node is the only store of that pose, so
 * moving the node elsewhere moves the fragment.
 */
#include "game/weapons/dismember/GM_DamageGib.h"

#include "foundation/maths/ML_Transform.h"
#include "game/weapons/dismember/GM_DismemberRandom.h"
#include "graphics/scene/GX_SceneNode.h"

void gmDamageGib::Initialise(const mlVector3D& position, const mlQuaternion& orientation, const mlVector3D& push,
                             const mlVector3D& spinVector, float dt) {
  node->SetPosition(position);
  node->SetOrientation(orientation);
  node->SetScale(c_scale * (1.0f + gmDismemberRandom::Uniform(-c_scaleVariation, c_scaleVariation)));
  // A push of 50000 with dt 0.02 gives a speed of 20.
  velocity = push * (dt / c_pushMass);
  mlVector3D s = spinVector * (dt / c_spinDivisor);
  // Taken before NormaliseSafe reduces s to a bare axis. A zero spin leaves the identity turn.
  const float angle = s.Magnitude() * dt;
  spin = mlQuaternionIdentity;
  if (s.NormaliseSafe()) {
    spin.SetRotationAxisAndAngle(s, angle);
    spin.Normalise();
  }
}

void gmDamageGib::Update(float dt) {
  velocity.z += c_gravity * dt;
  const mlTransform* transform = node->GetLocalToParentTransform();
  const mlVector3D position = (transform != nullptr ? transform->GetTranslation() : mlVector3DZero) + velocity * dt;
  node->SetPosition(position);
  // The turn is per call and not scaled by dt; renormalising stops repeated products drifting from
  // unit length.
  mlQuaternion orientation = spin * (transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity);
  orientation.Normalise();
  node->SetOrientation(orientation);
}
