// A portal between two sectors that a creature reaches from one another only by jumping: the jump's edge
// on each side and the apex line, each as two points.
#pragma once
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"

class gmPathfindJumpPortal : public gmPathfindPortalBase {
 public:
  gmPathfindJumpPortal() = default;
  gmPathfindJumpPortal(const mlVector3D& oneA, const mlVector3D& oneB, const mlVector3D& twoA, const mlVector3D& twoB,
                       const mlVector3D& apexA, const mlVector3D& apexB)
      : m_sideOneA(oneA), m_sideOneB(oneB), m_sideTwoA(twoA), m_sideTwoB(twoB), m_apexA(apexA), m_apexB(apexB) {}

  // Side 1: the apex midpoint; side 2: side two's midpoint; any other: side one's midpoint.
  mlVector3D GetPosition(int side) const override;
  int GetType() const override { return Type_Jump; }
  mlVector3D GetProcessedPathPosition(const mlVector3D&) override { return GetPosition(1); }
  mlVector3D GetProcessedPathPosition(const mlVector3D&, const mlVector3D&) override { return GetPosition(1); }
  void Serialise(pkSerialiser& serialiser) override;
  mlVector3D ClosestPointTo(const mlVector3D&) const override { return m_apexA; }
  float GetWidthSquared() const override;
  // The side that lies in the sector (side one first); the apex line and false for neither.
  bool GetLineSegment(const gmPathfindSector* sector, mlVector3D& a, mlVector3D& b) const override;
  // The apex line, over which the jump passes.
  void GetApexSegment(mlVector3D& a, mlVector3D& b) const {
    a = m_apexA;
    b = m_apexB;
  }

 private:
  mlVector3D m_sideOneA = mlVector3DZero;
  mlVector3D m_sideOneB = mlVector3DZero;
  mlVector3D m_sideTwoA = mlVector3DZero;
  mlVector3D m_sideTwoB = mlVector3DZero;
  mlVector3D m_apexA = mlVector3DZero;
  mlVector3D m_apexB = mlVector3DZero;
};
