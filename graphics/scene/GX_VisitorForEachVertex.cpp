/*
 * Opens the vertex arrays for reading and writing, and hands the inner visitor references into
 * them, so its changes land in the set.
 */
#include "graphics/scene/GX_VisitorForEachVertex.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"

gxVisitor_ForEachVertex::~gxVisitor_ForEachVertex() = default;

void gxVisitor_ForEachVertex::Visit(gxVertexSet& vertexSet, gxMeshSurface&) const {
  gxVertexIteratorGroup group(vertexSet, gxVertexSet::kAccessReadWrite);
  if (group.position.IsValid()) {
    const int count = vertexSet.GetVertexCount();
    // Shared by the whole loop: what a visitor writes here is still there at the next vertex.
    mlVector3D scratchNormal(0.0f, 0.0f, 0.0f);
    gxColor scratchColour;
    mlVector2D scratchUV(0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
      mlVector3D& normal = group.normal.IsValid() ? group.normal[i] : scratchNormal;
      gxColor& colour = group.color.IsValid() ? group.color[i] : scratchColour;
      mlVector2D& uv = group.textureCoords.IsValid() ? group.textureCoords[i][0] : scratchUV;
      // The fraction stays below 1: four vertices give 0, 0.25, 0.5 and 0.75.
      m_inner.Visit(group.position[i], normal, colour, uv, static_cast<float>(i) / static_cast<float>(count));
    }
  }
  vertexSet.Unlock();
}
