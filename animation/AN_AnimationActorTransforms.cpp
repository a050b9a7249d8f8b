// The actor's node transform queries and hierarchy operations.
#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace {

// The record's rest pose; its current pose once the prototype is gone.
const mlTransform& anActorTransforms_Rest(const anAnimationActorNodeData* r) {
  return r->neutral ? r->neutral->transform : r->transform;
}

// r's transform (or rest pose) composed up its parent records.
void anActorTransforms_Chain(mlTransform& out, const anAnimationActorNodeData* r, bool neutral) {
  // Starts with r's own transform and applies each parent in turn, nearest first, so the result
  // maps r's local space to the actor's. The actor's own transform is left out; callers that want
  // world space add it afterwards. r must not be null, since it is read before the loop.
  out = neutral ? anActorTransforms_Rest(r) : r->transform;
  for (const anAnimationActorNodeData* p = r->parent; p; p = p->parent) {
    out.TransformSelf(neutral ? anActorTransforms_Rest(p) : p->transform);
  }
}

}  // namespace

void anAnimationActor::BuildLocalToActorTransform(mlTransform& out, const anAnimationActorNodeData* r) const {
  anActorTransforms_Chain(out, r, false);
}

void anAnimationActor::BuildLocalToWorldTransform(mlTransform& out, const anAnimationActorNodeData* r) const {
  anActorTransforms_Chain(out, r, false);
  mlTransform actorToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(actorToWorld, this);
  out.TransformSelf(actorToWorld);
}

void anAnimationActor::BuildLocalToWorldTransformNeutral(mlTransform& out, const anAnimationActorNodeData* r) const {
  anActorTransforms_Chain(out, r, true);
  mlTransform actorToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(actorToWorld, this);
  out.TransformSelf(actorToWorld);
}

void anAnimationActor::BuildParentLocalToWorldTransform(mlTransform& out, const anAnimationActorNodeData* r) const {
  // A record without a parent sits directly in the actor's space, so the actor stands in as its
  // parent.
  if (r->parent) {
    BuildLocalToWorldTransform(out, r->parent);
  } else {
    gxSceneUtil::BuildLocalToWorldTransform(out, this);
  }
}

void anAnimationActor::BuildTransform(mlTransform& out, const anAnimationActorNodeData* r,
                                      const gxSceneNode* node) const {
  anActorTransforms_Chain(out, r, false);
  mlTransform actorToNode;
  gxSceneUtil::BuildTransform(actorToNode, this, node);
  out.TransformSelf(actorToNode);
}

mlVector3D anAnimationActor::GetActorSpacePosition(const anAnimationActorNodeData* r) const {
  // Carries the record's local origin up through each parent space. With no rotation or scale, a
  // record at (1,0,0) under a parent at (0,2,0) takes the point from (0,0,0) to (1,0,0) to
  // (1,2,0). A null record gives the origin.
  mlVector3D point(0.0f, 0.0f, 0.0f);
  for (; r; r = r->parent) point = r->transform.TransformPoint(point);
  return point;
}

mlVector3D anAnimationActor::GetWorldSpacePosition(const anAnimationActorNodeData* r) const {
  mlVector3D point = GetActorSpacePosition(r);
  // Begins with the actor's own transform and stops at the node that has no parent, whose
  // transform is not applied.
  for (const gxSceneNode* node = this; node->GetParent(); node = node->GetParent()) {
    gxSceneUtil::TransformPoint_IfNecessary(point, node);
  }
  return point;
}

mlQuaternion anAnimationActor::GetActorSpaceOrientation(const anAnimationActorNodeData* r) const {
  mlQuaternion rotation = mlQuaternionIdentity;
  // The parent's rotation goes on the left so that the child's acts first; swapping them changes
  // the result when the axes differ. A null record gives the identity.
  for (; r; r = r->parent) rotation = r->transform.GetRotation() * rotation;
  return rotation;
}

mlQuaternion anAnimationActor::GetWorldSpaceOrientation(const anAnimationActorNodeData* r) const {
  return gxSceneUtil::GetWorldSpaceOrientation(this) * GetActorSpaceOrientation(r);
}

mlQuaternion anAnimationActor::GetParentWorldSpaceOrientation(const anAnimationActorNodeData* r) const {
  return r->parent ? GetWorldSpaceOrientation(r->parent) : gxSceneUtil::GetWorldSpaceOrientation(this);
}

void anAnimationActor::BuildQuaternion(mlQuaternion& q, const anAnimationActorNodeData* r,
                                       const gxSceneNode* node) const {
  mlQuaternion actorToNode;
  gxSceneUtil::BuildQuaternion(actorToNode, this, node);
  q = actorToNode * GetActorSpaceOrientation(r);
}

void anAnimationActor::BuildQuaternion(mlQuaternion& q, const gxSceneNode* node,
                                       const anAnimationActorNodeData* r) const {
  BuildQuaternion(q, r, node);
  // For a unit quaternion, flipping w alone gives the inverse rotation: (0.707,0,0,0.707) becomes
  // (0.707,0,0,-0.707), which is the conjugate with all signs flipped, and q and -q are the same
  // rotation.
  q.w = -q.w;
}

anAnimationActor_HierarchyData* anAnimationActor::GetHierarchy() const {
  // The caller owns the array and releases it with FreeHierarchy. Entries follow record order and
  // hold pointers into this actor's records, so they fit no other actor.
  auto* data = new anAnimationActor_HierarchyData[static_cast<std::size_t>(m_nodeCount)];
  for (int i = 0; i < m_nodeCount; ++i) {
    const anAnimationActorNodeData& record = m_nodes[i];
    data[i] = {record.parent, record.sceneNode ? record.sceneNode->GetParent() : nullptr, record.depth};
  }
  return data;
}

void anAnimationActor::RebuildHierarchy(const anAnimationActor_HierarchyData* data) {
  for (int i = 0; i < m_nodeCount; ++i) {
    anAnimationActorNodeData& record = m_nodes[i];
    record.parent = data[i].parent;
    // A flattened record holds an actor-space transform, which would be wrong under its restored
    // parent, so the rest pose replaces it.
    record.transform = anActorTransforms_Rest(&record);
    record.depth = static_cast<std::int16_t>(data[i].depth);
    // Nodes still under their saved parent stay where they are among their siblings.
    if (record.sceneNode && record.sceneNode->GetParent() != data[i].parentSceneNode) {
      record.sceneNode->SetParent(data[i].parentSceneNode, 0);
    }
  }
  // Cull matrices are needed per record depth, and the depths were just rewritten.
  SizeCullMatrixStack();
}

void anAnimationActor::FreeHierarchy(anAnimationActor_HierarchyData* data) {
  delete[] data;
}

void anAnimationActor::FlattenNode(anAnimationActorNodeData* r) {
  if (r == nullptr) return;
  mlTransform actorSpace;
  // Composed before the parent link is cut, because the walk up needs it. Records below r still
  // name r as their parent, so their own transforms stay valid.
  BuildLocalToActorTransform(actorSpace, r);
  r->transform = actorSpace;
  r->parent = nullptr;
  if (r->sceneNode) r->sceneNode->SetParent(m_flattenParent ? m_flattenParent : this, 0);
}
