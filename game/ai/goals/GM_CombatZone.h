// A combat zone: a circle in which the enemies make a stand, built from a "CombatZone" object of the level's
// creature database, with the neighbouring zones its defenders fall back to ("Next", "Next2"), its fall-back
// rule and how it becomes active, and the cover-point groups inside it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class dbObject;
class gmCoverPointGroup;
class gmPathfindSector;

class gmCombatZone {
 public:
  static constexpr float c_neverLeft = -10000.0f;

  // Defaults without an object; a field of the wrong type is fatal, naming the object and the field.
  explicit gmCombatZone(const dbObject* object);

  // The cover-point groups with a point strictly inside the radius.
  void IdentifyCoverPointGroups();

  mlVector3D m_position = mlVector3DZero;
  float m_radius = 0.0f;
  int m_id = -1;
  gmPathfindSector* m_sector = nullptr;
  int m_nextZoneIDs[2] = {-1, -1};
  float m_timeLeft = c_neverLeft;
  int m_triggerType = 3;
  float m_triggerValue = 0.0f;
  int m_activation = 2;
  std::vector<gmCoverPointGroup*> m_groups;
};
