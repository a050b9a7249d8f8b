// Replaces the colour of each vertex it is given.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplyVertexColor : public gxVisitor_Vertex {
 public:
  explicit gxVisitor_ApplyVertexColor(const gxColor& colour) : m_colour(colour) {}
  ~gxVisitor_ApplyVertexColor() override;

  void Visit(mlVector3D& position, mlVector3D& normal, gxColor& colour, mlVector2D& uv, float fraction) const override;

 private:
  gxColor m_colour;
};
