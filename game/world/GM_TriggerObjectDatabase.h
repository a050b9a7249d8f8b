// A level's trigger volumes, asked whether they contain a point. Least form: no volume file is read yet
// (Load finds nothing); volumes are boxes added by their owner.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <string>
#include <vector>

class gmTriggerObjectDatabase {
 public:
  struct Zone {
    mlVector3D min;
    mlVector3D max;
  };

  // False: there are no volume files yet.
  bool Load(const std::string& name, const std::string& directory);
  // An axis-aligned box, corners in any order.
  void AddZone(const mlVector3D& a, const mlVector3D& b);
  int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
  // True when a volume contains the point (faces included); `lastHit` is the volume found, tested first
  // next time, and is left as it is when none is found.
  bool Contains(const mlVector3D& point, const Zone*& lastHit) const;

 private:
  std::vector<Zone> m_zones;
};
