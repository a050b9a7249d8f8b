// The opening through which a walk passes from one sector of the navigation map to a neighbouring one.
// Three kinds: axis-aligned (type 0), non-aligned (type 1) and jump portals (type 2).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmPathfindSector;
class pkSerialiser;

class gmPathfindPortalBase {
 public:
  enum Type : int { Type_AxisAligned = 0, Type_NonAligned = 1, Type_Jump = 2 };

  gmPathfindPortalBase() = default;
  virtual ~gmPathfindPortalBase();
  gmPathfindPortalBase(const gmPathfindPortalBase&) = delete;
  gmPathfindPortalBase& operator=(const gmPathfindPortalBase&) = delete;

  virtual mlVector3D GetPosition(int side) const = 0;
  virtual int GetType() const = 0;
  virtual mlVector3D GetProcessedPathPosition(const mlVector3D& from) = 0;
  virtual mlVector3D GetProcessedPathPosition(const mlVector3D& from, const mlVector3D& to) = 0;
  virtual void Serialise(pkSerialiser& serialiser) = 0;
  virtual mlVector3D ClosestPointTo(const mlVector3D& p) const = 0;
  virtual float GetWidthSquared() const = 0;
  virtual bool GetLineSegment(const gmPathfindSector* sector, mlVector3D& a, mlVector3D& b) const = 0;

  // Sector one, unless s is sector one.
  gmPathfindSector* GetOtherSector(const gmPathfindSector* s) const { return s != m_sectorOne ? m_sectorOne : m_sectorTwo; }
  bool ConnectSectors(const gmPathfindSector* a, const gmPathfindSector* b) const {
    return (a == m_sectorOne && b == m_sectorTwo) || (a == m_sectorTwo && b == m_sectorOne);
  }
  // The sector whose closest point is nearer p; sector two on equal distances.
  gmPathfindSector* ClosestSectorToPoint(const mlVector3D& p) const;

  gmPathfindSector* GetSectorOne() const { return m_sectorOne; }
  gmPathfindSector* GetSectorTwo() const { return m_sectorTwo; }
  void SetSectors(gmPathfindSector* one, gmPathfindSector* two) {
    m_sectorOne = one;
    m_sectorTwo = two;
  }

 protected:
  // The two sector references of a portal record: IDs resolved among the map's sectors read so far when
  // reading, the sectors' IDs when writing.
  void SerialiseSectors(pkSerialiser& serialiser);

  gmPathfindSector* m_sectorOne = nullptr;
  gmPathfindSector* m_sectorTwo = nullptr;
};
