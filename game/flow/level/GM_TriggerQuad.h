// The rectangle of a quad trigger: through its origin O, facing along N, spanned by U and V (the trigger's
// second and third axes divided by its half-extents), so that w.U and w.V lie within [-1, 1] inside it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlQuaternion;

class gmTriggerQuad {
 public:
  enum Crossing { Crossing_None = 0, Crossing_AlongNormal = 1, Crossing_AgainstNormal = 2 };

  // The rectangle through `origin` with the orientation's axes and half-extents radius Y and radius Z.
  gmTriggerQuad(const mlVector3D& origin, const mlQuaternion& orientation, float radiusY, float radiusZ);

  // Whether the segment from -> to crosses the rectangle, and which way; a segment nearly parallel to it
  // crosses nothing.
  int Intersects(const mlVector3D& from, const mlVector3D& to) const;

  const mlVector3D& GetNormal() const { return m_normal; }

 private:
  mlVector3D m_origin;
  mlVector3D m_normal;
  mlVector3D m_u;
  mlVector3D m_v;
};
