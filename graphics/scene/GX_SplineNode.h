// A scene node that carries a path: control points in its own space and an interpolation mode.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gxxSplineNode : public gxSceneNode {
 public:
  ~gxxSplineNode() override;
  // "InterpolationMode", "pointCount: ", the "pointArray" block, then the node data. Reading replaces the
  // path and makes the node renderable.
  void SerialiseData(pkSerialiser& s) override;

  bool HasPath() const { return m_hasPath; }
  int GetInterpolationMode() const { return m_interpolationMode; }
  const std::vector<mlVector3D>& GetPoints() const { return m_points; }

  void LinkMe() {}

  // A point count past this is refused as bad data.
  static constexpr int kMaximumPointCount = 65536;

 private:
  bool m_hasPath = false;
  int m_interpolationMode = 1;
  std::vector<mlVector3D> m_points;
};
