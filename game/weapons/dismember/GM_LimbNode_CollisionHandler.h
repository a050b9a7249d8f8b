// The collision events of a flying limb: the last contact with the level (its impulse and normal, which the
// limb's rolling reads) and the impact sounds of a hard landing. Other objects' events are ignored.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "foundation/maths/ML_Vector3D.h"

class LimbNode;

class gmLimbNode_CollisionHandler : public plCollisionEntity_EventHandler {
 public:
  // "No contact yet".
  static constexpr float c_noContact = 3.4028234663852886e+37f;
  // Below this impulse a contact plays nothing.
  static constexpr float c_soundImpulse = 450.0f;
  // Volume per unit of impulse, clamped to 1.
  static constexpr float c_volumePerImpulse = 0.003f;
  static constexpr int c_soundPriority = 6;

  gmLimbNode_CollisionHandler() = default;

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent&) override {}
  // No contact yet.
  void Reset() {
    lastImpulse = c_noContact;
    lastNormal = mlVector3DZero;
  }

  LimbNode* owner = nullptr;
  float lastImpulse = c_noContact;
  mlVector3D lastNormal = mlVector3DZero;
};
