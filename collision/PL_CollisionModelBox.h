// An oriented box (model type 2): the shared box with its own unit axes I, J and K in world space.
#pragma once
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "foundation/maths/ML_Matrix3x3.h"

class plCollisionModelBox : public plCollisionModelBoxGeneric {
 public:
  // From the corners (-1, -1, -1) and (+1, +1, +1), identity axes.
  plCollisionModelBox();
  plCollisionModelBox(const mlVector3D& min, const mlVector3D& max);
  void Initialise(const mlVector3D& min, const mlVector3D& max) { RebuildData(min, max); }

  int GetType() const override { return kTypeBox; }
  plCollisionModel* CreateCopy() const override;
  // The radii as the shared box re-fits them; the axes are the matrix's rows, divided by the scale.
  void TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) override;
  void GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const override;
  // The shared rebuild, and identity axes.
  void RebuildData(const mlVector3D& min, const mlVector3D& max) override;

  const mlVector3D& GetAxisI() const override { return m_axes.row0; }
  const mlVector3D& GetAxisJ() const override { return m_axes.row1; }
  const mlVector3D& GetAxisK() const override { return m_axes.row2; }
  const mlMatrix3x3& GetAxes() const override { return m_axes; }
  mlVector3D GetPointLocal(const mlVector3D& p) const override;
  mlVector3D GetVectorLocal(const mlVector3D& v) const override;
  mlVector3D TransformVector(const mlVector3D& v) const override;

  void SetAxes(const mlMatrix3x3& axes) { m_axes = axes; }

 private:
  mlMatrix3x3 m_axes;
};
