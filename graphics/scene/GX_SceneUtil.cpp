/*
 * Relates the spaces of two nodes by climbing parent links to their nearest common ancestor,
 * gathering local transforms on each side and undoing those on the destination side. Nodes without
 * a local transform are passed over, as they share their parent's space. The ancestor's own
 * transform is left out, since both sides would contain it. The bounding box works differently: it
 * flattens a subtree and runs a chain of visitors over its vertices.
 */
#include "graphics/scene/GX_SceneUtil.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VisitorAccumulateBoundingBox.h"
#include "graphics/scene/GX_VisitorAliases.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachVertex.h"
#include "graphics/scene/GX_VisitorForEachVertexSet.h"
#include "platform/ee/EE_Memory.h"

namespace {

// Applies the local transform, if the node has one, after what `accumulated` holds.
void AppendLocal(mlTransform& accumulated, const gxSceneNode* node) {
  if (const mlTransform* local = node->GetLocalToParentTransform()) accumulated.TransformSelf(*local);
}

// The higher node's rotation goes on the left: climbing from C to its parent B gives B * C, so C's
// rotation acts first.
void PrependRotation(mlQuaternion& accumulated, const gxSceneNode* node) {
  if (const mlTransform* local = node->GetLocalToParentTransform()) accumulated = local->GetRotation() * accumulated;
}

// Applies the inverse local transforms from below `common` down to `node`, the highest first.
void ApplyInversePathDown(mlVector3D& point, const gxSceneNode* node, const gxSceneNode* common) {
  // The recursion runs before this node's own step, which turns the upward parent links into a
  // downward order. With B below the common node and C below B, B's inverse is applied first, then
  // C's.
  if (node == common || node == nullptr) return;
  ApplyInversePathDown(point, node->GetParent(), common);
  if (const mlTransform* local = node->GetLocalToParentTransform()) point = local->TransformPointInverse(point);
}

}  // namespace

gxSceneNode* gxSceneUtil::GetSceneNodeRoot(gxSceneNode* node) {
  while (node->GetParent()) node = node->GetParent();
  return node;
}

gxSceneNode* gxSceneUtil::GetNextInTreeTraversal(const gxSceneNode* root, const gxSceneNode* current,
                                                 bool skipChildren) {
  // Take root R with children A and B, and C below A. From C the climb reaches A, whose next
  // sibling B is returned; from B it reaches R and ends. With skipChildren, A leads straight to B.
  if (!skipChildren && current->GetFirstChild()) return current->GetFirstChild();
  for (const gxSceneNode* node = current; node; node = node->GetParent()) {
    // Tested before looking for a sibling, so the walk cannot leave the subtree for root's own
    // siblings.
    if (node == root) return nullptr;
    if (gxSceneNode* next = node->GetParent() ? node->GetParent()->GetNextChild(node) : nullptr) return next;
  }
  return nullptr;
}

void gxSceneUtil::BuildTransform(mlTransform& out, const gxSceneNode* from, const gxSceneNode* to) {
  mlTransform fromSide;
  mlTransform toSide;
  // At most one of the first two loops runs, bringing the deeper node up to the other's depth.
  // From depths 4 and 2, `from` climbs twice; after that both climb in step and meet at the
  // nearest common ancestor.
  while (from->GetDepth() > to->GetDepth()) {
    AppendLocal(fromSide, from);
    from = from->GetParent();
  }
  while (to->GetDepth() > from->GetDepth()) {
    AppendLocal(toSide, to);
    to = to->GetParent();
  }
  while (from != to) {
    AppendLocal(fromSide, from);
    AppendLocal(toSide, to);
    from = from->GetParent();
    to = to->GetParent();
  }
  // Goes up from `from` to the common ancestor, then down to `to` by the inverse of its side.
  mlCombineTransformInverse(out, fromSide, toSide);
}

void gxSceneUtil::BuildLocalToWorldTransform(mlTransform& out, const gxSceneNode* node) {
  const gxSceneNode* world = node->GetScene();
  // The cast only satisfies the parameter type; the search for the root changes nothing.
  if (world == nullptr) world = GetSceneNodeRoot(const_cast<gxSceneNode*>(node));
  BuildTransform(out, node, world);
}

void gxSceneUtil::BuildQuaternion(mlQuaternion& out, const gxSceneNode* from, const gxSceneNode* to) {
  mlQuaternion fromSide = mlQuaternionIdentity;
  mlQuaternion toSide = mlQuaternionIdentity;
  while (from->GetDepth() > to->GetDepth()) {
    PrependRotation(fromSide, from);
    from = from->GetParent();
  }
  while (to->GetDepth() > from->GetDepth()) {
    PrependRotation(toSide, to);
    to = to->GetParent();
  }
  while (from != to) {
    PrependRotation(fromSide, from);
    PrependRotation(toSide, to);
    from = from->GetParent();
    to = to->GetParent();
  }
  // For a unit quaternion, negating w gives the inverse with all four signs flipped, which is the
  // same rotation: w 0.8, x 0.6 becomes -0.8, 0.6, while the inverse is 0.8, -0.6. The result's
  // sign can therefore differ too; equal nodes give w = -1.
  toSide.w = -toSide.w;
  out = toSide * fromSide;
}

void gxSceneUtil::BuildTranslation(mlVector3D& out, const gxSceneNode* from, const gxSceneNode* to) {
  const gxSceneNode* a = from;
  const gxSceneNode* b = to;
  while (a != b) {
    // Both depths are read before either pointer moves. At depths 4 and 3 only `a` may climb;
    // reading b's turn against a's new depth of 3 would move both and keep them one level apart.
    const int depthA = a->GetDepth();
    const int depthB = b->GetDepth();
    if (depthA >= depthB) a = a->GetParent();
    if (depthB >= depthA) b = b->GetParent();
  }
  const gxSceneNode* common = a;
  // Starts as from's origin, is carried up to the common ancestor, then taken down into to's
  // space.
  mlVector3D point(0.0f, 0.0f, 0.0f);
  for (const gxSceneNode* node = from; node != common; node = node->GetParent())
    TransformPoint_IfNecessary(point, node);
  ApplyInversePathDown(point, to, common);
  out = point;
}

mlVector3D gxSceneUtil::GetWorldSpacePosition(const gxSceneNode* node) {
  mlVector3D point(0.0f, 0.0f, 0.0f);
  for (; node->GetParent(); node = node->GetParent()) TransformPoint_IfNecessary(point, node);
  return point;
}

mlQuaternion gxSceneUtil::GetWorldSpaceOrientation(const gxSceneNode* node) {
  mlQuaternion rotation = mlQuaternionIdentity;
  for (; node->GetParent(); node = node->GetParent()) CombineQuaternion_IfNecessary(rotation, node);
  return rotation;
}

void gxSceneUtil::TransformPoint_IfNecessary(mlVector3D& point, const gxSceneNode* node) {
  if (const mlTransform* local = node->GetLocalToParentTransform()) point = local->TransformPoint(point);
}

void gxSceneUtil::CombineQuaternion_IfNecessary(mlQuaternion& rotation, const gxSceneNode* node) {
  PrependRotation(rotation, node);
}

void gxSceneUtil::SetNodesLocalToParentTransformByReference(gxSceneNode* node, mlTransform* transform) {
  node->SetLocalToParentTransformByReference(transform);
}

qorString gxSceneUtil::GetSceneNodeDescription(const gxSceneNode* node) {
  qorString description = gxInternal_GetSceneNodeTypeString(node);
  // The first character is read without a null test, so GetName must return a string even for an
  // unnamed node.
  if (node->GetName()[0] != '\0') {
    description += "(\"";
    description += node->GetName();
    description += "\")";
  }
  description += qorInternal::FormatDebugString(" 0x%08x", platform::ee::DebugAddress(node));
  return description;
}

void gxSceneUtil::TraceSceneNode(const gxSceneNode*) {}

void gxSceneUtil::TraceSceneNodeAncestors(const gxSceneNode*) {}

gxBoundingBox gxSceneUtil::GetTreeBoundingBox(const gxSceneNode* node, bool inPlace) {
  // Flattening rewrites the tree, so it is done on a copy by default; in place, the caller's nodes
  // change despite the const parameter.
  gxSceneNode* tree = inPlace ? const_cast<gxSceneNode*>(node) : node->CloneTree();
  gxBoundingBox box = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
  if (tree == nullptr) return box;
  // Must come before the visit, so that vertices are measured with the transforms below the node
  // already folded in.
  gxSceneOptimiser::OptimiseTree(tree, gxOptimise_FlattenTransform);
  int counter = 0;
  // The visitors are built from the inside out, each handing its items to the one made before it:
  // nodes, mesh surfaces, vertex sets, vertices, then the box. The box and counter are locals
  // reached by pointer, so they must outlive the visit.
  const gxVisitor_AccumulateBoundingBox accumulate(&box, &counter);
  const gxVisitor_ForEachVertex vertices(accumulate);
  const gxVisitor_ForEachVertexSet vertexSets(vertices);
  const gxVisitor_ForEachMeshSurface meshSurfaces(vertexSets);
  gxVisitorAliases::ForSceneNode(tree, gxVisitor_ForEachNodeInTree(meshSurfaces));
  // Only the copy is deleted; an in-place tree stays with the caller, flattened.
  if (!inPlace) delete tree;
  return box;
}
