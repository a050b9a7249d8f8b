// Places the snow brush's flakes: each vertex visited goes to a random point of a ball, white, with the
// texture coordinates (0.5, 0) (the flake's size). A point p is drawn in the unit ball until it lies inside,
// doubled, and moved along its direction to 3 x (its length) ^ exponent: exponent 1 fills a ball of radius 6
// evenly.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gmStaticSnowflakeDistribution : public gxVisitor_Vertex {
 public:
  explicit gmStaticSnowflakeDistribution(float exponent = 1.0f) : m_exponent(exponent) {}
  ~gmStaticSnowflakeDistribution() override;

  void Visit(mlVector3D& position, mlVector3D& normal, gxColor& colour, mlVector2D& uv, float fraction) const override;

 private:
  float m_exponent;
};
