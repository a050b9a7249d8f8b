/*
 * Resets a contact record and sorts a contact into a zone of the car.
 */
#include "vehicle/RE_CarCollisionInfo.h"

void reCarCollisionInfo::Clear() {
  sceneContact = objectContact = false;
  impulse = angleFactor = 0.0f;
  zone = Zone_None;
  otherEntity = nullptr;
  normal.SetZero();
  position.SetZero();
  localPosition.SetZero();
  surfaceType = 0;
  material = nullptr;
  velocity.SetZero();
}

// With a box from -2 to 2 in x, a contact at x = 1.7 passes 1.6 and is front, even at a corner,
// since the sides are tested last.
int reCarCollisionInfo::ZoneOf(const mlVector3D& local, const mlVector3D& boxMin, const mlVector3D& boxMax) {
  if (local.x > 0.8f * boxMax.x) return Zone_Front;
  if (local.x < 0.8f * boxMin.x) return Zone_Rear;
  if (local.y > 0.8f * boxMax.y) return Zone_Left;
  if (local.y < 0.8f * boxMin.y) return Zone_Right;
  return Zone_None;
}
