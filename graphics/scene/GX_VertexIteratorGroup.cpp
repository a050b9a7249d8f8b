/*
 * Locks a vertex set's arrays into iterators and copies single vertices between two such groups,
 * filling in defaults where the source lacks an array that the destination has.
 */
#include "graphics/scene/GX_VertexIteratorGroup.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

gxVertexIteratorGroup::gxVertexIteratorGroup(gxVertexSet& vertexSet, gxVertexSet::AccessMode mode) : set(&vertexSet) {
  const int last = vertexSet.GetVertexCount() - 1;
  vertexSet.LockPosition(mode, 0, last, position);
  vertexSet.LockColor(mode, 0, last, color);
  vertexSet.LockNormal(mode, 0, last, normal);
  vertexSet.LockTextureCoords(mode, 0, last, textureCoords);
}

void gxVertexIteratorGroup::CopyVertex(int dstIndex, int srcIndex, gxVertexIteratorGroup& src) {
  // Positions are copied without a check, so both groups must have them.
  position[dstIndex] = src.position[srcIndex];
  if (normal.IsValid()) normal[dstIndex] = src.normal.IsValid() ? src.normal[srcIndex] : mlVector3DZero;
  if (textureCoords.IsValid()) {
    const int stages = set->GetTextureStageCount();
    // With 2 stages here and 1 in the source, stage 0 is copied and stage 1 becomes (0, 0); extra
    // source stages are dropped.
    const int sourceStages = src.textureCoords.IsValid() ? src.set->GetTextureStageCount() : 0;
    for (int k = 0; k < stages; ++k) {
      if (k < sourceStages) {
        textureCoords[dstIndex][k] = src.textureCoords[srcIndex][k];
      } else {
        textureCoords[dstIndex][k].Set(0.0f, 0.0f);
      }
    }
  }
  if (color.IsValid()) color[dstIndex] = src.color.IsValid() ? src.color[srcIndex] : gxColorWhite;
}
