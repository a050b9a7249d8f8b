// One camera region of a level: a convex quadrilateral on the ground plan (its four corners with their
// heights, and the unit normal of each edge pointing into it) with the camera position that watches it and
// an optional fixed focus camera.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

class pkSerialiser;

class gmCameraRegion {
 public:
  static constexpr int c_vertexCount = 4;
  // The least a region takes in the binary form: 12 vertex floats, 8 normal floats, two vectors and a bool.
  static constexpr int c_minimumBinaryBytes = (12 + 8 + 3 + 3) * 4 + 1;
  // The least it takes in the text form: its literal texts and one character a value.
  static constexpr int c_minimumTextBytes = 91 + 27;

  gmCameraRegion();

  // Reads or writes one region record.
  void Serialise(pkSerialiser& s);
  // Whether the point's x and y lie inside: on the inner side of every edge, or on the edge.
  bool Contains(const mlVector3D& point) const;

  mlVector2D m_vertexPositions[c_vertexCount];
  mlVector2D m_unitNormals[c_vertexCount];
  float m_vertexHeights[c_vertexCount];
  mlVector3D m_cameraPosition = mlVector3DZero;
  mlVector3D m_staticCameraPosition = mlVector3DZero;
  bool m_useStaticFocusCamera = false;
};
