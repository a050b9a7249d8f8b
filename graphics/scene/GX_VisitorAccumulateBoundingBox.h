// Grows an axis-aligned box around every vertex it is given and counts them.
#pragma once
#include "graphics/scene/GX_Visitor.h"

struct gxBoundingBox;

class gxVisitor_AccumulateBoundingBox : public gxVisitor_Vertex {
 public:
  // The first vertex (counter 0) sets both corners.
  gxVisitor_AccumulateBoundingBox(gxBoundingBox* box, int* counter) : m_box(box), m_counter(counter) {}
  ~gxVisitor_AccumulateBoundingBox() override;

  void Visit(mlVector3D& position, mlVector3D& normal, gxColor& colour, mlVector2D& uv, float fraction) const override;

 private:
  gxBoundingBox* m_box;
  int* m_counter;
};
