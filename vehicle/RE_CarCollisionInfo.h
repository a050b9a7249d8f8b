// One contact of a car in a step: with the scene or another entity, its impulse, where on the car it is and
// what it met.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionEntity;
class plCollisionMaterial;

class reCarCollisionInfo {
 public:
  // Where on the car a contact is, in body axes.
  enum Zone { Zone_None = 0, Zone_Front = 2, Zone_Left = 4, Zone_Rear = 8, Zone_Right = 16 };

  reCarCollisionInfo() { Clear(); }
  virtual ~reCarCollisionInfo() = default;

  void Clear();
  // The zone of a body-axes position against the collision box shrunk to 0.8: front, rear, then the sides.
  static int ZoneOf(const mlVector3D& local, const mlVector3D& boxMin, const mlVector3D& boxMax);

  bool sceneContact;
  bool objectContact;
  float impulse;
  float angleFactor;
  int zone;
  plCollisionEntity* otherEntity;
  mlVector3D normal;
  mlVector3D position;
  mlVector3D localPosition;
  int surfaceType;
  const plCollisionMaterial* material;
  mlVector3D velocity;
};
