// One trigger volume: a sphere, a vertical cylinder or an oriented box, placed by a data object.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class dbObject;

class gmTriggerObject {
 public:
  enum ProximityType : int {
    ProximityType_Sphere = 1,
    ProximityType_Cylinder = 2,
    ProximityType_OrientedBox = 4,
  };

  gmTriggerObject() = default;
  // "Position", "Orientation", "Radii" and the enumeration "ProximityType" (the shape is 1 << its value;
  // missing, the cylinder).
  explicit gmTriggerObject(const dbObject* object);

  // Sphere: nearer than the X radius. Cylinder: nearer than the X radius across, and within the Z half height
  // (its top and bottom included). Box: inside every half extent in the box's own frame (its faces outside).
  // Any other type contains nothing.
  bool Contains(const mlVector3D& point) const;

  const mlVector3D& GetPosition() const { return m_position; }
  const mlQuaternion& GetOrientation() const { return m_orientation; }
  const mlVector3D& GetRadii() const { return m_radii; }
  float GetRadiusSquared() const { return m_radiusSquared; }
  int GetProximityType() const { return m_proximityType; }

 private:
  mlVector3D m_position = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  mlVector3D m_radii = mlVector3DZero;
  float m_radiusSquared = 0.0f;
  int m_proximityType = ProximityType_Sphere;
};
