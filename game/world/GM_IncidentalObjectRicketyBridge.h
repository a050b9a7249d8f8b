// The rickety bridge: an incidental object that sags under what stands on it.
// Stand-in: it has its collision material and records each force applied; no bridge is simulated yet.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionMaterial;

class gmIncidentalObjectRicketyBridge {
 public:
  // Pushes the bridge at a world position.
  static void ApplyForce(const mlVector3D& position, const mlVector3D& force);

  // The bridge's collision material (null while no level has one).
  static plCollisionMaterial* s_material;
};
