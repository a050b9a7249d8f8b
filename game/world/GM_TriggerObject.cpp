/*
 * Builds a trigger volume from a data object and tests points against it. The constructor turns
 * the stored shape number into a single bit, and Contains switches on that bit to choose the test.
 */
#include "game/world/GM_TriggerObject.h"

#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Transform.h"

#include <cmath>

gmTriggerObject::gmTriggerObject(const dbObject* object) {
  m_position = dbUtil::Get(object, "Position", mlVector3DZero);
  m_orientation = dbUtil::Get(object, "Orientation", mlQuaternionIdentity);
  m_radii = dbUtil::Get(object, "Radii", mlVector3DZero);
  m_radiusSquared = m_radii.x * m_radii.x;
  // The number picks the bit: 0 gives 1, the sphere; 1 gives 2, the cylinder; 2 gives 4, the box.
  const int shape = dbUtil::GetEnum(object, "ProximityType", 1);
  // A shape number past the bits of an int names no shape: it contains nothing.
  m_proximityType = shape >= 0 && shape < 31 ? 1 << shape : 0;
}

bool gmTriggerObject::Contains(const mlVector3D& point) const {
  switch (m_proximityType) {
    case ProximityType_Sphere: {
      const mlVector3D d = point - m_position;
      // The comparison is strict, so a volume with zero radii contains nothing.
      return d * d < m_radiusSquared;
    }
    case ProximityType_Cylinder: {
      const float dx = point.x - m_position.x;
      const float dy = point.y - m_position.y;
      return dx * dx + dy * dy < m_radiusSquared && point.z >= m_position.z - m_radii.z &&
             point.z <= m_position.z + m_radii.z;
    }
    case ProximityType_OrientedBox: {
      const mlTransform frame(m_orientation, m_position, 1.0f);
      // Moves the point into the box's frame, where each axis can be compared with its own half
      // extent.
      const mlVector3D local = frame.TransformPointInverse(point);
      return std::fabs(local.x) < m_radii.x && std::fabs(local.y) < m_radii.y && std::fabs(local.z) < m_radii.z;
    }
    default:
      return false;
  }
}
