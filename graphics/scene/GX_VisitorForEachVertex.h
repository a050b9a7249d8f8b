// Runs a vertex visitor on each vertex of a vertex set with its position, normal, colour and first texture
// coordinates, which the visitor may change, and the vertex's place i / n in the set. An array the set lacks
// is stood in for by a scratch value.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachVertex : public gxVisitor_VertexSet {
 public:
  explicit gxVisitor_ForEachVertex(const gxVisitor_Vertex& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachVertex() override;

  // Nothing for a set without positions. The set's locks are released afterwards.
  void Visit(gxVertexSet& vertexSet, gxMeshSurface& surface) const override;

 private:
  const gxVisitor_Vertex& m_inner;
};
