// Which portals and sectors one search may use: a creature that cannot jump keeps off jump portals, a wide
// one needs wide portals, some may enter restricted sectors.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmPathfindPortalBase;
class gmPathfindSector;

class gmPathfindSearchCondition {
 public:
  enum : std::uint32_t {
    CONDITION_DEFAULT = 0x01,
    CONDITION_RADIUS = 0x02,
    CONDITION_NO_JUMP_PORTALS = 0x04,
    CONDITION_PORTAL_WIDTH = 0x08,
    CONDITION_ALLOW_RESTRICTED = 0x10,
    CONDITION_AVOID_ECO = 0x20,
  };

  void Reset() { m_flags = CONDITION_DEFAULT; }
  void AddPortalWidthCondition(float width) {
    m_flags |= CONDITION_PORTAL_WIDTH;
    m_minimumPortalWidth = width;
  }
  // Whether the search may enter the sector through the portal.
  bool Check(const gmPathfindSector* sector, const gmPathfindPortalBase* portal) const;

  std::uint32_t m_flags = CONDITION_DEFAULT;
  mlVector3D m_centre = mlVector3DZero;
  float m_radius = 0.0f;
  float m_minimumPortalWidth = 0.0f;
};
