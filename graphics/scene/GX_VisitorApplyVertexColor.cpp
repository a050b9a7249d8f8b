/*
 * Overwrites the vertex's colour through its reference; position, normal, texture coordinates and
 * fraction stay untouched.
 */
#include "graphics/scene/GX_VisitorApplyVertexColor.h"

gxVisitor_ApplyVertexColor::~gxVisitor_ApplyVertexColor() = default;

void gxVisitor_ApplyVertexColor::Visit(mlVector3D&, mlVector3D&, gxColor& colour, mlVector2D&, float) const {
  colour = m_colour;
}
