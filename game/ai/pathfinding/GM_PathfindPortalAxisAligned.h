// A portal lying across the x or the y axis: a horizontal segment of a width, centred on its position.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"

class gmPathfindPortal_AxisAligned : public gmPathfindPortalBase {
 public:
  gmPathfindPortal_AxisAligned() = default;
  gmPathfindPortal_AxisAligned(mlAxis axis, const mlVector3D& position, float width)
      : m_axis(axis), m_position(position), m_width(width) {}

  mlVector3D GetPosition(int) const override { return m_position; }
  int GetType() const override { return Type_AxisAligned; }
  mlVector3D GetProcessedPathPosition(const mlVector3D& from) override;
  mlVector3D GetProcessedPathPosition(const mlVector3D& from, const mlVector3D& to) override;
  void Serialise(pkSerialiser& serialiser) override;
  // The form of files before version 3: the portal's box.
  void Serialise_V2(pkSerialiser& serialiser);
  mlVector3D ClosestPointTo(const mlVector3D& p) const override;
  float GetWidthSquared() const override { return m_width * m_width; }
  bool GetLineSegment(const gmPathfindSector* sector, mlVector3D& a, mlVector3D& b) const override;

  mlAxis GetAxis() const { return m_axis; }
  float GetWidth() const { return m_width; }

 private:
  mlAxis m_axis = mlAxis::X;
  mlVector3D m_position = mlVector3DZero;
  float m_width = 0.0f;
};
