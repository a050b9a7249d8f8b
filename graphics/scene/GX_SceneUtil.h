// Walking a scene tree and moving positions, rotations and transforms between the spaces of two of its
// nodes. "World" is the space of the tree's root.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_BoundingBox.h"

class mlQuaternion;
class mlTransform;
class mlVector3D;
class gxSceneNode;

class gxSceneUtil {
 public:
  static gxSceneNode* GetSceneNodeRoot(gxSceneNode* node);
  // The node after `current` in depth-first pre-order within root's subtree, or null at the end.
  static gxSceneNode* GetNextInTreeTraversal(const gxSceneNode* root, const gxSceneNode* current, bool skipChildren);
  // `out` maps from's local space to to's; both must be in one tree.
  static void BuildTransform(mlTransform& out, const gxSceneNode* from, const gxSceneNode* to);
  // Into the node's scene, or its root when the tree is not a scene.
  static void BuildLocalToWorldTransform(mlTransform& out, const gxSceneNode* node);
  static void BuildQuaternion(mlQuaternion& out, const gxSceneNode* from, const gxSceneNode* to);
  // from's origin in to's space.
  static void BuildTranslation(mlVector3D& out, const gxSceneNode* from, const gxSceneNode* to);
  // The root's own transform is not applied.
  static mlVector3D GetWorldSpacePosition(const gxSceneNode* node);
  static mlQuaternion GetWorldSpaceOrientation(const gxSceneNode* node);
  static void TransformPoint_IfNecessary(mlVector3D& point, const gxSceneNode* node);
  static void CombineQuaternion_IfNecessary(mlQuaternion& rotation, const gxSceneNode* node);
  static void SetNodesLocalToParentTransformByReference(gxSceneNode* node, mlTransform* transform);
  // The class name, the quoted name in parentheses when there is one, and the node's bus address.
  static qorString GetSceneNodeDescription(const gxSceneNode* node);
  // The box around every vertex of the subtree's mesh surfaces in the node's space, all transforms below it
  // folded in. Worked out on a copy of the subtree unless `inPlace`, when the subtree itself is optimised.
  // A subtree without vertices gives the zero box.
  static gxBoundingBox GetTreeBoundingBox(const gxSceneNode* node, bool inPlace);
  // Debug trace entry points; they write nothing.
  static void TraceSceneNode(const gxSceneNode* node);
  static void TraceSceneNodeAncestors(const gxSceneNode* node);
};
