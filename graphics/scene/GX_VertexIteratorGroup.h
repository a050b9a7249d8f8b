// The position, normal, colour and texture-coordinate walks over one locked vertex set, and the copying of
// a vertex from another group.
#pragma once
#include "graphics/scene/GX_VertexSet.h"

class gxVertexIteratorGroup {
 public:
  // Locks positions, colours, normals and texture coordinates, in that order. The caller unlocks the set.
  gxVertexIteratorGroup(gxVertexSet& set, gxVertexSet::AccessMode mode);

  // Vertex `srcIndex` of `src` into vertex `dstIndex` of this group: the position always; a normal (zero when
  // the source has none), every stage's texture coordinates (the source's where it has the stage, else
  // (0, 0)) and a colour (white when the source has none) where this group has the array.
  void CopyVertex(int dstIndex, int srcIndex, gxVertexIteratorGroup& src);

  gxVertexIterator<mlVector3D> position;
  gxVertexIterator<mlVector3D> normal;
  gxVertexIterator<gxColor> color;
  gxVertexIterator<gxVertexSet::TextureCoords> textureCoords;
  gxVertexSet* set;
};
