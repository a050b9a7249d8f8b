// One volume of a hit-location file: where it sits on the actor (centre, radii and orientation in the space
// of the node it follows), its shape, its collision material and the body part it stands for.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>

class anAnimationActor;
class dbObject;
class plCollisionMaterial;

class gmHitLocationDescription {
 public:
  // Node indices that are no node: the volume follows the actor itself, or never moves.
  static constexpr std::int16_t c_nodeActor = -1;
  static constexpr std::int16_t c_nodeNoAutoUpdate = -2;

  // Reads the object's fields (defaults where absent), picks the material by the actor's rules and finds the
  // node. `file` names the file in the report of bad radii (negative or not finite), which stops the program.
  void Initialise(const dbObject* object, const anAnimationActor* actor, const qorString& file);

  mlVector3D centre = mlVector3DZero;
  // Sphere: x the radius; box: half extents; capsule: x the radius, z the half length.
  mlVector3D radii = mlVector3DZero;
  mlQuaternion orientation = mlQuaternionIdentity;
  plCollisionMaterial* material = nullptr;
  std::int16_t nodeIndex = c_nodeActor;
  std::int32_t hitLocationId = 0;
  std::int32_t modelType = 8;
  // Undoes the followed node's scale (and the actor's), so that the volume keeps its authored size.
  float inverseScale = 1.0f;
};
