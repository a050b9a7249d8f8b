// A sound along a polyline (a river, a road): heard from the line's point nearest the listener.
#pragma once
#include "sound/library/AU_PositionBehaviour.h"

#include <vector>

class auSplinePositionBehaviour : public auPositionBehaviour {
 public:
  // Copies the points.
  void SetControlPointArray(const std::vector<mlVector3D>& points) { m_points = points; }
  // No points: the zero vector.
  mlVector3D CalculatePosition() const override;

 private:
  std::vector<mlVector3D> m_points;
};
