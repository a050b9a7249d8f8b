// Helpers over mesh surfaces: finding them among nodes, appending one mesh to another, and counting the
// strip vertices a subtree draws.
#pragma once

class gxMeshSurface;
class gxSceneNode;

class gxMeshSurfaceUtil {
 public:
  // The node when it is a mesh surface, else null.
  static gxMeshSurface* DynamicCastToMeshSurface(gxSceneNode* node);
  // Appends src's vertices (merged into dst's set, or a copy of src's) and elements, whose indices move past
  // dst's vertices. Detail levels and behaviours are not carried over.
  static void AppendMeshSurface(gxMeshSurface& dst, const gxMeshSurface& src);
  // Over the subtree: each mesh's range for `detail` (all elements without levels or without a level for it),
  // each element's geometry-set vertex count, or its face set's strip vertices without a geometry set.
  static int GetStripVertexCountRecursive(gxSceneNode* root, float detail);
};
