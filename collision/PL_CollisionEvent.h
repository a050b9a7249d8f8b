// One contact of a collision entity in the current tick, handed to its event handler: what was met, where,
// along which normal (pointing towards the receiving entity), when, and the impulse it carries.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionEntity;
class plCollisionMaterial;
class plCollisionSubEntity;

class plCollisionEvent {
 public:
  // No material, other entity, user data or link; position, normal and impulse zero.
  plCollisionEvent();

  plCollisionSubEntity* GetSubEntityThis() const { return subEntityThis; }
  plCollisionSubEntity* GetSubEntityThat() const { return subEntityThat; }
  const plCollisionMaterial* GetMaterial() const { return material; }
  plCollisionEntity* GetOtherEntity() const { return otherEntity; }
  const mlVector3D& GetPosition() const { return position; }
  const mlVector3D& GetNormal() const { return normal; }
  const mlVector3D& GetImpulseVector() const { return impulseVector; }
  const mlVector3D& GetContactOffset() const { return contactOffset; }
  float GetImpulse() const { return impulse; }
  float GetTime() const { return time; }
  void* GetUserData() const { return userData; }
  const plCollisionEvent* GetNext() const { return next; }
  // The surface kind of the material met.
  int GetSurfaceType() const;

  plCollisionSubEntity* subEntityThis;
  plCollisionSubEntity* subEntityThat;
  const plCollisionMaterial* material;
  plCollisionEntity* otherEntity;
  mlVector3D position;
  mlVector3D normal;
  mlVector3D impulseVector;
  mlVector3D contactOffset;
  float impulse;
  float time;
  void* userData;
  plCollisionEvent* next;
};
