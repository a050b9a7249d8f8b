/*
 * Works on mesh surfaces from outside the class: finding them among scene nodes, joining one onto
 * another and counting strip vertices over a tree. The count walks the nodes from the root and
 * uses the checked cast to pass over those that are not meshes. Joining brings the vertices over
 * first, then the elements, whose indices are shifted to suit.
 */
#include "graphics/scene/GX_MeshSurfaceUtil.h"

#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_VertexSet.h"
#include "graphics/scene/GX_VertexSetUtility.h"

gxMeshSurface* gxMeshSurfaceUtil::DynamicCastToMeshSurface(gxSceneNode* node) {
  if (node == nullptr || !(node->GetFlags() & gxSceneNode::kNodeMeshSurface)) return nullptr;
  // The flag comes with the node's stored flags: a node of another class carrying it is not taken.
  return dynamic_cast<gxMeshSurface*>(node);
}

void gxMeshSurfaceUtil::AppendMeshSurface(gxMeshSurface& dst, const gxMeshSurface& src) {
  gxVertexSet* from = src.GetVertexSet();
  if (from == nullptr) return;
  int offset = 0;
  if (gxVertexSet* to = dst.GetVertexSet()) {
    // Taken before the merge, while it still counts only dst's own vertices: with 100 of them,
    // source index 5 becomes 105.
    offset = to->GetVertexCount();
    dst.SetVertexSet(gxVertexSetUtility::MergeVertexSets(to, from));
  } else {
    dst.SetVertexSet(from->Clone());
  }
  for (int i = 0; i < src.GetElementCount(); ++i) {
    dst.AppendElement(gxMeshElement(gxMaterialDefault, nullptr));
    gxMeshElement& element = dst.GetElement(dst.GetElementCount() - 1);
    element = src.GetElement(i);
    if (element.GetFaceSet()) element.GetFaceSet()->TranslateIndexArray(offset);
  }
}

int gxMeshSurfaceUtil::GetStripVertexCountRecursive(gxSceneNode* root, float detail) {
  int total = 0;
  for (gxSceneNode* node = root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false)) {
    gxMeshSurface* mesh = DynamicCastToMeshSurface(node);
    if (mesh == nullptr) continue;
    int first = 0;
    int last = mesh->GetElementCount() - 1;
    if (const gxMeshSurface::LevelOfDetailData* levels = mesh->GetLevelOfDetailData()) {
      // Without levels, or when FindLevel returns -1, the range stays at all elements.
      const int level = levels->FindLevel(detail);
      if (level >= 0) {
        first = levels->firstElement[level];
        last = levels->lastElement[level];
      }
    }
    for (int i = first; i <= last && i < mesh->GetElementCount(); ++i) {
      const gxMeshElement& element = mesh->GetElement(i);
      // Built geometry is preferred to the face set, so an element that has both is counted once.
      if (element.GetGeometrySet()) {
        total += element.GetGeometrySet()->GetVertexCount();
      } else if (element.GetFaceSet()) {
        total += element.GetFaceSet()->GetVertexReferenceCount();
      }
    }
  }
  return total;
}
