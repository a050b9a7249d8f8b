/*
 * Keeps the tree links, local transform and bounding volumes of a scene node, and culls, reads,
 * writes, clones and optimises whole trees by recursion from a node to its children. A null
 * transform pointer stands for the identity, which saves memory and a matrix push in Cull. Cull
 * needs a traversal in progress and queues the visible nodes in its display lists. A tree volume
 * must enclose everything below its node, because Cull drops a whole subtree on that volume alone;
 * Optimise recomputes it and Validate checks it.
 */
#include "graphics/scene/GX_SceneNode.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_NameRegistry.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationManager.h"
#include "graphics/scene/GX_ValidationUtility.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

// Validation check bits: the local transform, and the bounding volumes against each other and the ancestors.
constexpr unsigned int kValidateBounds = 0x2;
constexpr unsigned int kValidateTransform = 0x8;
constexpr float kSceneNodeOpenDistance = gxBoundingVolumeInfiniteRadius;
constexpr int kSceneNodeStatCount = 6;

bool IsIdentityTransform(const mlTransform& t) {
  return gxInternal_GetTransformIdentityMask(t) == gxTransformMask_Identity;
}

// Attribute flags are the only flags a node block stores.
constexpr unsigned int kStoredAttributes = 0xFFFF0800;
// The exact complement of kStoredAttributes, so a read replaces the stored flags and leaves the
// others as they were.
constexpr unsigned int kUnstoredFlags = 0x0000F7FF;
// Defaults of loaded scenes that a node runs on itself as it is read, children not yet attached: the
// recursion, the tree bounds and their reset are left to whole-tree passes.
constexpr unsigned int kReadTimeOptimisations = 0xFFEFBFFE;
// One per cent of slack on a computed tree volume, which absorbs rounding in the transforms: a
// radius of 10 becomes 10.1.
constexpr float kTreeVolumeMargin = 1.01f;

bool IsZeroVector(const mlVector3D& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

bool IsIdentityQuaternion(const mlQuaternion& q) {
  return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

// The result may refer to the node's own transform, so a caller that goes on to change the node
// must take a copy first.
const mlTransform& TransformOrIdentity(const mlTransform* transform) {
  return transform ? *transform : mlTransformIdentity;
}

// The transform from the tree's world (its scene, or its root when it is not a scene) to `node`'s space.
mlTransform WorldToNode(const gxSceneNode* node) {
  const gxSceneNode* world = node->GetScene();
  if (world == nullptr) world = gxSceneUtil::GetSceneNodeRoot(const_cast<gxSceneNode*>(node));
  mlTransform out;
  gxSceneUtil::BuildTransform(out, world, node);
  return out;
}

// The root of the prototype an instance node stands for, or null.
gxSceneNode* InstancePrototypeRoot(gxSceneNode* node) {
  const auto* instance = dynamic_cast<const gxSceneNodeInstance*>(node);
  return instance && instance->GetPrototype() ? instance->GetPrototype()->GetRoot() : nullptr;
}

}  // namespace

// Shared by all nodes. Cull multiplies the distance of a node's level by its near and far factors
// to get the depths at which it shows.
float gxSceneNode::s_detailLevelViewDistanceArray[kDetailLevelCount] = {
    kSceneNodeOpenDistance, kSceneNodeOpenDistance, kSceneNodeOpenDistance,
    kSceneNodeOpenDistance, kSceneNodeOpenDistance, kSceneNodeOpenDistance,
};
int gxSceneNode::s_defaultCloneOptions = 2;

gxSceneNode::gxSceneNode() = default;

gxSceneNode::~gxSceneNode() {
  m_flags &= ~(kNodeKeepName | kNodeTransformPinned);
  // The node unlinks itself from its parent first. The loop at the end of the destructor depends
  // on this: each deleted child moves m_firstChild on to its sibling, until none is left.
  SetParent(nullptr, 0);
  SetName(nullptr);
  FreeOwnedTransform();
  // Passing null deletes a behaviour that has an owner and merely lets go of a shared one.
  SetCullBehaviour(nullptr, kBehaviourBound);
  SetRenderBehaviour(nullptr, kBehaviourBound);
  m_nodeVolume = gxSharedBoundingVolumeZero;
  m_treeVolume = gxSharedBoundingVolumeInfinite;
  while (m_firstChild != nullptr) delete m_firstChild;
}

void gxSceneNode::Update() {
  for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) child->Update();
}

void gxSceneNode::Render() {}

// The children's first five figures are added to the caller's, but the sixth keeps the largest:
// children with 10 and 5 in the first and 3 and 7 in the sixth add 15 to the one and raise the
// other to at least 7.
void gxSceneNode::GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f) {
  for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) {
    int figures[kSceneNodeStatCount] = {};
    child->GenerateStats(&figures[0], &figures[1], &figures[2], &figures[3], &figures[4], &figures[5]);
    *a += figures[0];
    *b += figures[1];
    *c += figures[2];
    *d += figures[3];
    *e += figures[4];
    if (figures[5] > *f) *f = figures[5];
  }
}

// Changes the space the node's contents are expressed in without moving anything in the world. The
// volumes and the children take on the transform, and the node's own local transform gets its
// inverse. With a shift of 5, a node at 5 with a child at 2 becomes a node at 0 with a child at 7.
void gxSceneNode::TransformCoordinates(const mlTransform& transform) {
  m_nodeVolume.Transform(transform);
  m_treeVolume.Transform(transform);
  mlTransform inverse = transform;
  inverse.Invert();
  mlTransform local;
  mlCombineTransform(local, inverse, TransformOrIdentity(m_transform));
  SetLocalToParentTransform(local);
  for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) {
    mlTransform childLocal;
    mlCombineTransform(childLocal, TransformOrIdentity(child->m_transform), transform);
    child->SetLocalToParentTransform(childLocal);
  }
}

// Serialise calls this once a node has been read together with its children.
void gxSceneNode::PostSerialiseTree() {}

// Tree.

gxSceneNode* gxSceneNode::GetChild(int index) const {
  // Walks the sibling list, so the cost grows with the index. An index past the end gives null.
  gxSceneNode* child = m_firstChild;
  for (int i = 0; i < index && child; ++i) child = child->m_nextSibling;
  return child;
}

int gxSceneNode::GetChildCount() const {
  int count = 0;
  for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) ++count;
  return count;
}

// Only links the child into the list; SetParent sets its parent and depth. With children A, B and
// C, position 1 puts the new child between A and B, and a position past the end puts it last.
void gxSceneNode::AddChild(gxSceneNode* child, int position) {
  if (position == 0 || m_firstChild == nullptr) {
    child->m_nextSibling = m_firstChild;
    m_firstChild = child;
    return;
  }
  gxSceneNode* before = m_firstChild;
  if (position == kLastChild) {
    while (before->m_nextSibling) before = before->m_nextSibling;
  } else {
    for (int i = 1; i < position && before->m_nextSibling; ++i) before = before->m_nextSibling;
  }
  child->m_nextSibling = before->m_nextSibling;
  before->m_nextSibling = child;
}

// Also serves to move a node among its siblings. The node is taken out before it is put back,
// since it has only one sibling link, so the position counts the list without it.
void gxSceneNode::SetParent(gxSceneNode* parent, int position) {
  gxSceneNode* const oldParent = m_parent;
  if (oldParent) {
    // The walk holds the pointer that leads to the node, so the first child and a later one are
    // unlinked in the same way.
    for (gxSceneNode** link = &oldParent->m_firstChild; *link; link = &(*link)->m_nextSibling) {
      if (*link == this) {
        *link = m_nextSibling;
        break;
      }
    }
    m_nextSibling = nullptr;
  }
  m_parent = parent;
  if (parent) parent->AddChild(this, position);
  // A move within the same parent leaves the depths as they were, so the pass over the subtree is
  // skipped.
  if (parent != oldParent) SetDepth(parent ? parent->m_depth + 1 : 0);
}

// Renumbers the whole subtree: under a parent of depth 2 the moved node gets 3 and its children 4.
void gxSceneNode::SetDepth(int depth) {
  m_depth = depth;
  for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) child->SetDepth(depth + 1);
}

gxSceneNode* gxSceneNode::GetScene() const {
  // Only the root is looked at, so a tree whose top is not a scene gives null.
  gxSceneNode* root = gxSceneUtil::GetSceneNodeRoot(const_cast<gxSceneNode*>(this));
  return (root->m_flags & kNodeIsScene) ? root : nullptr;
}

// The search starts with this node itself, stays within its subtree and returns the first match in
// traversal order.
gxSceneNode* gxSceneNode::FindNode(const char* name, bool (*compare)(const qorString& nodeName, const char* name)) {
  for (gxSceneNode* node = this; node; node = gxSceneUtil::GetNextInTreeTraversal(this, node, false)) {
    if (compare(qorString(node->GetName()), name)) return node;
  }
  return nullptr;
}

void gxSceneNode::SetName(const char* name) {
  if (m_name) qorStringManager_Deallocate(m_name);
  m_name = nullptr;
  // An empty name is stored as no name at all, the same as null.
  if (name == nullptr || name[0] == '\0') return;
  // Counts the terminating zero, which the copy then includes: "door" takes 5 bytes.
  const unsigned size = static_cast<unsigned>(std::strlen(name)) + 1;
  m_name = static_cast<char*>(qorStringManager_Allocate(size));
  std::memcpy(m_name, name, size);
}

// Transform.

mlTransform& gxSceneNode::EnsureTransform() {
  if (m_transform == nullptr) {
    // A transform allocated here would never be freed, because FreeOwnedTransform does not delete
    // one that is held by reference.
    if (m_flags & kNodeTransformByReference) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gxSceneNode: \"%s\" holds its transform by reference but has none\n", GetName()));
      qorFatalErrorMinimal();
    }
    m_transform = new mlTransform;
  }
  return *m_transform;
}

// The pointer is cleared in both cases, but a transform held by reference stays alive for whoever
// set it.
void gxSceneNode::FreeOwnedTransform() {
  if (!(m_flags & kNodeTransformByReference)) delete m_transform;
  m_transform = nullptr;
}

void gxSceneNode::SetPosition(const mlVector3D& position) {
  // A node without a transform is already at zero, so none is allocated for it. An existing
  // transform must still take the zero. SetOrientation and SetScale treat their own neutral values
  // alike.
  if (IsZeroVector(position) && m_transform == nullptr) return;
  EnsureTransform().SetTranslation(position);
}

void gxSceneNode::SetPosition(float x, float y, float z) {
  SetPosition(mlVector3D(x, y, z));
}

void gxSceneNode::SetOrientation(const mlQuaternion& orientation) {
  if (IsIdentityQuaternion(orientation) && m_transform == nullptr) return;
  EnsureTransform().SetRotation(orientation);
}

void gxSceneNode::SetScale(float scale) {
  if (scale == 1.0f && m_transform == nullptr) return;
  EnsureTransform().SetScale(scale);
}

void gxSceneNode::Scale(float factor) {
  if (factor == 1.0f) return;
  EnsureTransform().ApplyScale(factor);
}

void gxSceneNode::Translate(const mlVector3D& offset) {
  EnsureTransform().ApplyTranslation(offset);
}

void gxSceneNode::Translate(TranslationType type, const mlVector3D& offset) {
  mlTransform& local = EnsureTransform();
  switch (type) {
    case kTranslateLocal:
      // The offset runs along the node's own axes and is scaled with them; the point it reaches in
      // the parent's space is the new position. Unrotated at (5,0,0) with scale 2, an offset of
      // (1,0,0) leads to (7,0,0).
      local.SetTranslation(local.TransformPoint(offset));
      break;
    case kTranslateParent:
      local.ApplyTranslation(offset);
      break;
    // The offset is converted as a vector, so the parent's rotation and scale count but its
    // position does not.
    case kTranslateWorld:
      // Without a parent the parent's space is the world.
      local.ApplyTranslation(m_parent ? WorldToNode(m_parent).TransformVector(offset) : offset);
      break;
  }
}

void gxSceneNode::Rotate(RotationType type, const mlQuaternion& rotation) {
  mlTransform& local = EnsureTransform();
  mlTransform turn(rotation, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
  switch (type) {
    case kRotateLocal:
      // The turn comes before the local transform, so the node spins about its own origin and
      // stays in place.
      mlCombineTransform(local, turn, local);
      break;
    case kRotateParent:
      // The turn comes after the local transform, so the position swings round the parent's origin
      // too: half a turn about z takes a node from (1,0,0) to (-1,0,0).
      mlCombineTransform(local, local, turn);
      break;
    case kRotateParentAboutPosition: {
      // The turn carries the node's position while the local transform gives its own up. The node
      // thus turns about the parent's axes at the origin and is then put back where it was.
      turn.SetTranslation(local.GetTranslation());
      mlTransform unmoved = local;
      unmoved.SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
      mlCombineTransform(local, unmoved, turn);
      break;
    }
    case kRotateWorldAboutPosition: {
      // The turn is given in world axes, so the node's orientation is taken out to the world,
      // turned there and brought back into the parent's space.
      const mlTransform worldToParent = m_parent ? WorldToNode(m_parent) : mlTransformIdentity;
      mlTransform nodeToWorld;
      mlCombineTransformInverse(nodeToWorld, local, worldToParent);
      turn.SetTranslation(nodeToWorld.GetTranslation());
      nodeToWorld.SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
      mlTransform turned;
      mlCombineTransform(turned, nodeToWorld, turn);
      // Only the rotation is written back, which leaves the local position and scale untouched.
      local.SetRotation(worldToParent.GetRotation() * turned.GetRotation());
      break;
    }
  }
}

void gxSceneNode::Rotate(RotationType type, const mlVector3D& axis, float angle) {
  Rotate(type, mlQuaternion(axis, angle));
}

void gxSceneNode::Rotate(RotationType type, mlAxis axis, float angle) {
  Rotate(type, mlQuaternion(axis, angle));
}

void gxSceneNode::Rotate(mlAxis axis, float angle) {
  Rotate(kRotateLocal, axis, angle);
}

void gxSceneNode::SetLocalToParentTransform(const mlTransform& transform) {
  if (!IsIdentityTransform(transform)) {
    // With a transform held by reference this writes into the referenced object, so its owner sees
    // the change.
    EnsureTransform() = transform;
    return;
  }
  if (m_transform == nullptr) return;
  *m_transform = transform;
  // An identity is normally stored as no transform. One that is referenced or marked to be kept
  // stays allocated at the same address and just holds the identity.
  if (!(m_flags & (kNodeTransformByReference | kNodeKeepTransform))) FreeOwnedTransform();
}

// From here on neither SetLocalToParentTransform nor Optimise frees the transform when it becomes
// the identity.
void gxSceneNode::KeepTransformAllocated() {
  m_flags |= kNodeKeepTransform;
  EnsureTransform();
}

void gxSceneNode::SetLocalToParentTransformByReference(mlTransform* transform) {
  m_flags &= ~kNodeKeepTransform;
  // Must come before the by-reference flag is set, or the node's own transform would be taken for
  // a borrowed one and not deleted. The caller keeps ownership of the new one and must keep it
  // alive while the node uses it.
  FreeOwnedTransform();
  m_flags |= kNodeTransformByReference;
  m_transform = transform;
}

// Detail levels.

float gxSceneNode::GetDetailLevelViewDistance(int level) {
  // A level outside 0..5 has distance 0, and SetDetailLevelViewDistance ignores it.
  if (level < 0 || level >= kDetailLevelCount) return 0.0f;
  return s_detailLevelViewDistanceArray[level];
}

void gxSceneNode::SetDetailLevelViewDistance(int level, float distance) {
  if (level < 0 || level >= kDetailLevelCount) return;
  s_detailLevelViewDistanceArray[level] = distance;
}

// Behaviours.

template <typename Behaviour>
void gxSceneNode::SetBehaviour(Behaviour*& slot, Behaviour* behaviour, gxSceneNodeBehaviourUsage usage) {
  // Setting the behaviour already in place only changes its owner; going on would delete the very
  // object that is to be stored.
  if (behaviour != nullptr && behaviour == slot) {
    behaviour->Attach(usage == kBehaviourShared ? nullptr : this);
    return;
  }
  // An owner marks a behaviour that belongs to a node and dies with its slot. A shared one has no
  // owner and is left to its other users.
  if (slot != nullptr && slot->GetOwner() != nullptr) delete slot;
  slot = behaviour;
  if (behaviour != nullptr && usage == kBehaviourBound) behaviour->Attach(this);
}

void gxSceneNode::SetCullBehaviour(gxSceneNodeCullBehaviour* behaviour, gxSceneNodeBehaviourUsage usage) {
  SetBehaviour(m_cullBehaviour, behaviour, usage);
}

void gxSceneNode::SetRenderBehaviour(gxSceneNodeRenderBehaviour* behaviour, gxSceneNodeBehaviourUsage usage) {
  SetBehaviour(m_renderBehaviour, behaviour, usage);
}

// Validation.

void gxSceneNode::Validate(gxSceneValidationInfo& info) {
  if ((info.checks & kValidateTransform) && m_transform) {
    gxValidationUtility::ValidateTransform(*m_transform, "local-to-parent transform");
  }
  if (!(info.checks & kValidateBounds)) return;
  // Only renderable nodes are held to this, while the check against the ancestors below covers the
  // others too.
  if ((m_flags & kNodeRenderable) && !m_treeVolume.Contains(m_nodeVolume)) {
    const qorString tree = GetBoundingVolumeDescription(m_treeVolume);
    const qorString node = GetBoundingVolumeDescription(m_nodeVolume);
    gxValidationManager::ThrowError(
        "node's bounding volume exceeds node's tree volume\n  tree bound:     %s\n  node bound:     %s\n", tree.c_str(),
        node.c_str());
  }
  // Goes all the way up, since Cull can drop the node on the tree volume of an ancestor at any
  // height.
  for (const gxSceneNode* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
    VerifyNodeBoundingDataIsContainedByAncestor(ancestor, this);
  }
}

void gxSceneNode::VerifyNodeBoundingDataIsContainedByAncestor(const gxSceneNode* ancestor, const gxSceneNode* node) {
  mlTransform toAncestor;
  gxSceneUtil::BuildTransform(toAncestor, node, ancestor);
  // Copies are moved into the ancestor's space, so that both sides are compared in the same
  // coordinates and the node keeps its own volumes.
  gxBoundingVolume nodeVolume = node->m_nodeVolume;
  gxBoundingVolume treeVolume = node->m_treeVolume;
  nodeVolume.Transform(toAncestor);
  treeVolume.Transform(toAncestor);
  const gxBoundingVolume& ancestorTree = ancestor->m_treeVolume;
  if (!ancestorTree.Contains(nodeVolume)) {
    gxValidationManager::ThrowError(
        "descendent's node bounding volume exceeds ancestor's tree volume\n  ancestor:       %s\n    tree bound:     "
        "%s\n  descendent:     %s\n    node bound:     %s (in ancestor's coordinates)\n",
        gxSceneUtil::GetSceneNodeDescription(ancestor).c_str(), GetBoundingVolumeDescription(ancestorTree).c_str(),
        gxSceneUtil::GetSceneNodeDescription(node).c_str(), GetBoundingVolumeDescription(nodeVolume).c_str());
  }
  if (!ancestorTree.Contains(treeVolume)) {
    gxValidationManager::ThrowError(
        "descendent's tree bounding volume exceeds ancestor's tree volume\n  ancestor:       %s\n    tree bound:     "
        "%s\n  descendent:     %s\n    tree bound:     %s (in ancestor's coordinates)\n",
        gxSceneUtil::GetSceneNodeDescription(ancestor).c_str(), GetBoundingVolumeDescription(ancestorTree).c_str(),
        gxSceneUtil::GetSceneNodeDescription(node).c_str(), GetBoundingVolumeDescription(treeVolume).c_str());
  }
}

qorString gxSceneNode::GetBoundingVolumeDescription(const gxBoundingVolume& volume) {
  switch (volume.GetType()) {
    case gxBoundingVolumeType_Infinite:
      return qorString("<infinite>");
    case gxBoundingVolumeType_Zero:
      return qorString("<zero>");
    default: {
      const mlVector3D& c = volume.GetSphereCentre();
      return qorString(qorInternal::FormatDebugString("[(%f,%f,%f) r=%f]", c.x, c.y, c.z, volume.GetSphereRadius()));
    }
  }
}

void gxSceneNode::ValidateTree(gxSceneValidationInfo& info) {
  const qorString description = gxSceneUtil::GetSceneNodeDescription(this);
  // Stays alive until the children are done, so the contexts nest from the top node down to the
  // one being checked.
  gxValidationContext context("%s", description.c_str());
  Validate(info);
  for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) child->ValidateTree(info);
}

// Gives the class of the object itself rather than of the pointer, so the node must not be null.
// If demangling fails the mangled name is returned.
qorString gxInternal_GetSceneNodeTypeString(const gxSceneNode* node) {
  const char* mangled = typeid(*node).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  qorString name(status == 0 && demangled ? demangled : mangled);
  // The demangled text is allocated with malloc and belongs to the caller; freeing null does
  // nothing.
  std::free(demangled);
  return name;
}

// Culling.

void gxSceneNode::Cull() {
  using gxCullTraversalInternal::g_allInView;
  using CullResult = gxSceneNodeCullBehaviour::CullResult;
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) {
    qorPlatformOutputDebugString("gxSceneNode::Cull: no walk in progress\n");
    qorFatalErrorMinimal();
  }
  // A mismatch drops the children as well. With mask 6 and value 2, a node passes only if bit 0x2
  // is set and bit 0x4 is clear.
  if ((m_flags & walk->GetNodeMask()) != walk->GetNodeValue()) return;

  const bool pushed = m_transform != nullptr;
  const mlMatrix3x4* matrix;
  if (pushed) {
    mlMatrix3x4* slot = walk->PushMatrix();
    // The entry below the new one is the parent's matrix. A node without a transform uses that
    // matrix directly and pushes nothing.
    mlMatrixMultiply(*slot, slot[-1], m_transform->GetMatrix());
    matrix = slot;
  } else {
    matrix = &walk->GetTopMatrix();
  }
  const mlMatrix3x4& m = *matrix;
  const gxCameraSpaceFrustum& frustum = walk->GetFrustum();

  CullResult result = gxSceneNodeCullBehaviour::kCullVisible;
  const bool nodeSphere = m_nodeVolume.IsSphere();
  float depth = 0.0f;
  if (nodeSphere) {
    const mlVector3D& c = m_nodeVolume.GetSphereCentre();
    // The z of the sphere's centre in camera space, worked out alone because the range test and
    // the size test need no more.
    depth = m.row0.z * c.x + m.row1.z * c.y + m.row2.z * c.z + m.row3.z;
    const float distance = GetDetailLevelViewDistance(m_detailLevel);
    // With a distance of 100 and factors 0.2 and 0.8 the node shows at depths from 20 to 80; a far
    // factor above 1 still ends at 100. This hides the node alone, not its children.
    if (!(depth <= distance && depth >= distance * m_visibilityFactorNear &&
          depth <= distance * m_visibilityFactorFar)) {
      result = gxSceneNodeCullBehaviour::kCullHidden;
    }
  }

  if (m_cullBehaviour) {
    const CullResult overrule = m_cullBehaviour->PreCull();
    // A behaviour's answer replaces the verdict of the depth range, and pruning ends the walk for
    // the children too.
    if (overrule != gxSceneNodeCullBehaviour::kCullNoChange) result = overrule;
    if (overrule == gxSceneNodeCullBehaviour::kCullPrune) {
      if (pushed) walk->PopMatrix();
      return;
    }
  }
  // Comes after PreCull, so a behaviour cannot bring back a node that is not renderable. Its
  // children are still visited.
  if (!(m_flags & kNodeRenderable)) result = gxSceneNodeCullBehaviour::kCullHidden;

  unsigned int planes = gxCameraSpaceFrustum::kAllPlanes;
  unsigned int childPlanes = gxCameraSpaceFrustum::kAllPlanes;
  // An ancestor's tree volume lay wholly inside the frustum, so no plane has to be tested again.
  // The size test remains: with pixel size 0.002, ratio 2 and depth 100, a radius below 0.4 is
  // hidden.
  if (g_allInView) {
    planes = childPlanes = 0;
    if (result == gxSceneNodeCullBehaviour::kCullVisible && nodeSphere &&
        m_nodeVolume.GetSphereRadius() < frustum.GetPixelSize() * g_currentScreenspaceCullingRatio * depth) {
      result = gxSceneNodeCullBehaviour::kCullHidden;
    }
  }

  bool descend = true;
  if (planes != 0 && m_treeVolume.IsSphere()) {
    // A result of zero means the whole subtree is inside, which also spares the node its own test
    // below. A tree volume that is not a sphere skips this, and the children are tested for
    // themselves.
    planes = childPlanes = frustum.TestBoundingSphereInternal(m_treeVolume, m);
    if (planes & gxCameraSpaceFrustum::kOutsideMask) {
      descend = false;
      result = gxSceneNodeCullBehaviour::kCullHidden;
    }
  }

  if (result != gxSceneNodeCullBehaviour::kCullHidden) {
    if (planes != 0 && nodeSphere) {
      // The node's own result goes to the display list, while childPlanes keeps that of the tree
      // volume for the children.
      planes = frustum.TestBoundingSphereInternal(m_nodeVolume, m);
      if (planes & gxCameraSpaceFrustum::kOutsideMask) result = gxSceneNodeCullBehaviour::kCullHidden;
    }
    if (m_cullBehaviour) {
      // The behaviour is asked only if the node was not hidden before its own sphere test, and it
      // may overturn the outcome of that test.
      const CullResult overrule = m_cullBehaviour->PostCull(result);
      if (overrule != gxSceneNodeCullBehaviour::kCullNoChange) result = overrule;
      if (overrule == gxSceneNodeCullBehaviour::kCullPrune) {
        if (m_transform) walk->PopMatrix();
        return;
      }
    }
    if (result == gxSceneNodeCullBehaviour::kCullVisible) {
      // A node whose index has no list in this walk is not queued.
      if (gxDisplayList* list = walk->GetDisplayList(m_displayListIndex)) list->Add(*this, m, planes);
    }
  }

  if (descend) {
    const bool saved = g_allInView;
    for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) {
      // Tells the child whether it can skip the plane tests, because this node's tree volume or an
      // ancestor's was wholly inside.
      g_allInView = childPlanes == 0;
      child->Cull();
    }
    // The flag is global, so the caller's value is put back for the nodes that follow.
    g_allInView = saved;
  }
  if (pushed) walk->PopMatrix();
}

// Serialisation.

void gxSceneNode::Serialise(pkSerialiser& s) {
  const qorString className = gxSceneNodeFactory::FindTypeClassName(typeid(*this));
  if (s.Input()) {
    qorString instance;
    s.BeginBlock(className, &instance);
    // Without an opened block there is nothing to read, and the node stays as it was.
    if (!s.Good()) return;
    SetName(instance.c_str());
  } else {
    // The class name is what a reader creates the node from, so a block without one could not be
    // read back.
    if (className.empty()) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gxSceneNode::Serialise: class %s has no registered class name\n",
                                         gxInternal_GetSceneNodeTypeString(this).c_str()));
      qorFatalErrorMinimal();
    }
    qorString instance = GetName();
    s.BeginBlock(className, &instance);
  }
  SerialiseData(s);
  // While a stream connection is in progress SerialiseData leaves the children unread. The block
  // must then stay open, and the tree is not yet complete enough for PostSerialiseTree.
  if (!gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress) {
    s.EndBlock(pkSerialiser::c_defaultComment);
    if (s.Input()) PostSerialiseTree();
  }
}

void gxSceneNode::SerialiseData(pkSerialiser& s) {
  // The order of the calls is the layout of the stream in both directions. Version 1 holds the
  // transform and the node volume, 2 adds the tree volume, 3 the attributes and 4 the detail
  // level; fields that an older stream lacks keep their present values.
  const int version = gxSerialiseVersion(s, kNodeVersion, kVersionAtMost);
  mlTransform transform = TransformOrIdentity(m_transform);
  gxSerialiseTransform(s, transform);
  if (version >= 4) {
    gxSerialise(s, m_detailLevel, "detailLevel");
    if (s.Input() && (m_detailLevel < 0 || m_detailLevel >= kDetailLevelCount)) {
      gxInternal_SceneDataFault(s, "detailLevel is outside 0..5");
    }
    gxSerialise(s, m_visibilityFactorNear, "visibilityFactorNear");
    gxSerialise(s, m_visibilityFactorFar, "visibilityFactorFar");
  }
  if (version >= 3) {
    unsigned attributes = m_flags & kStoredAttributes;
    gxSerialiseUnsignedInt(s, attributes, "attributes");
    // Flags of 0x00010001 and a stored value of 0x00020800 give 0x00020801: the low bit is not
    // stored and survives.
    if (s.Input()) m_flags = (m_flags & kUnstoredFlags) | (attributes & kStoredAttributes);
  }
  const unsigned int defaults = gxSceneManager::GetDefaultOptimisations();
  if (defaults & gxOptimise_DropUnregisteredNames) DropUnregisteredName();
  // Waits until the flags are in place, since they decide whether an identity transform is freed.
  if (s.Input()) SetLocalToParentTransform(transform);
  gxSerialiseBoundingVolume(s, m_nodeVolume);
  if (version >= 2) gxSerialiseBoundingVolume(s, m_treeVolume);
  // Runs after both volumes have been read, because flattening changes them along with the
  // transform.
  if (s.Input() && (defaults & kReadTimeOptimisations) != 0) {
    gxSceneOptimiser::Optimise(this, defaults & kReadTimeOptimisations, nullptr);
  }
  if (gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress) return;
  if (s.Input()) {
    while (!s.BlockEnded()) {
      // Checked in each round, so that a damaged stream is reported rather than read on for an end
      // of block.
      if (!s.Good()) gxInternal_SceneDataFault(s, "the stream went bad among a node's children");
      s.TextNewLine();
      gxSceneNode* child = gxInternal_CreateSceneNodeFromSerialiser(s);
      // Adding at the end keeps the children in the order of the stream. A child that could not be
      // created is passed over.
      if (child) child->SetParent(this, kLastChild);
    }
  } else {
    for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) {
      s.TextNewLine();
      child->Serialise(s);
    }
  }
}

void gxSceneNode::DropUnregisteredName() {
  if (!(m_flags & kNodeKeepName) && !gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, GetName())) {
    SetName(nullptr);
  }
}

// Cloning.

gxSceneNode* gxSceneNode::Clone() const {
  qorString className = gxSceneNodeFactory::FindTypeClassName(typeid(*this));
  // A class without a registered name is copied as a "SceneNode". The result is null when the
  // factory creates nothing.
  if (className.empty()) className = "SceneNode";
  gxSceneNode* copy = gxSceneNodeFactory::CreateInstance(className.c_str());
  if (copy) CloneData(*copy);
  return copy;
}

gxSceneNode* gxSceneNode::CloneTree() const {
  gxSceneNode* copy = Clone();
  if (copy == nullptr || !CloneTreeCopiesChildren()) return copy;
  for (const gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) {
    gxSceneNode* childCopy = child->CloneTree();
    // CloneData has already put this copy at the front of this node's own children, and the call
    // moves it over to the new parent. The walk is not disturbed, as the copy was inserted ahead
    // of the current child.
    if (childCopy) childCopy->SetParent(copy, kLastChild);
  }
  return copy;
}

void gxSceneNode::CloneData(gxSceneNode& target) const {
  // The copy owns its transform: one held by reference belongs to whoever set it on this node.
  target.m_flags = m_flags & ~kNodeTransformByReference;
  // The copy becomes the first child of the original's parent, or a root if there is none.
  target.SetParent(m_parent, 0);
  target.SetLocalToParentTransform(TransformOrIdentity(m_transform));
  target.SetName(m_name);
  target.m_displayListIndex = m_displayListIndex;
  target.m_detailLevel = m_detailLevel;
  target.m_visibilityFactorNear = m_visibilityFactorNear;
  target.m_visibilityFactorFar = m_visibilityFactorFar;
  target.m_nodeVolume = m_nodeVolume;
  target.m_treeVolume = m_treeVolume;
  if (m_cullBehaviour) {
    // A behaviour with an owner is cloned, so that each node deletes its own. A shared one is used
    // by both nodes.
    if (m_cullBehaviour->GetOwner()) {
      target.SetCullBehaviour(static_cast<gxSceneNodeCullBehaviour*>(m_cullBehaviour->Clone()), kBehaviourBound);
    } else {
      target.SetCullBehaviour(m_cullBehaviour, kBehaviourShared);
    }
  }
  if (m_renderBehaviour) {
    if (m_renderBehaviour->GetOwner()) {
      target.SetRenderBehaviour(static_cast<gxSceneNodeRenderBehaviour*>(m_renderBehaviour->Clone()), kBehaviourBound);
    } else {
      target.SetRenderBehaviour(m_renderBehaviour, kBehaviourShared);
    }
  }
}

// Optimisation.

void gxSceneNode::Optimise(gxSceneOptimiserInfo& info) {
  const unsigned int flags = info.flags;
  if (flags & gxOptimise_ResetTreeBounds) {
    m_treeVolume = gxSharedBoundingVolumeInfinite;
    // Unless the bounds are computed again below, the volume would stay infinite and Cull could no
    // longer reject the subtree by it.
    if (!(flags & gxOptimise_TreeBounds)) {
      qorPlatformOutputDebugString("gxSceneNode::Optimise: tree bounds reset (0x100000) without 0x4000\n");
      qorFatalErrorMinimal();
    }
  }
  if (flags & gxOptimise_DropUnregisteredNames) DropUnregisteredName();
  if (flags & gxOptimise_FlattenTransform) {
    if (m_flags & kNodeKeepSubtreeTransforms) {
      // Pins this node and everything below it before the test that follows and before the
      // recursion reaches the descendants.
      for (gxSceneNode* node = this; node; node = gxSceneUtil::GetNextInTreeTraversal(this, node, false)) {
        node->m_flags |= kNodeTransformPinned;
      }
    }
    if (!(m_flags & kNodeTransformPinned)) {
      // A copy is needed, since TransformCoordinates changes the node's own transform while it
      // still uses its argument.
      const mlTransform local = TransformOrIdentity(m_transform);
      TransformCoordinates(local);
      // The transform is now the identity but for rounding; setting it exactly lets it be freed.
      SetLocalToParentTransform(mlTransformIdentity);
    }
  }
  if (flags & gxOptimise_FlattenRotation) {
    // Hands only the rotation down to the volumes and children. The node keeps its position,
    // because the inverse turn is applied ahead of its local transform.
    const mlTransform rotation(TransformOrIdentity(m_transform).GetRotation(), mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    TransformCoordinates(rotation);
    SetOrientation(mlQuaternionIdentity);
  }
  if (flags & gxOptimise_FlattenScale) {
    const mlTransform scale(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f),
                            TransformOrIdentity(m_transform).GetScale());
    TransformCoordinates(scale);
    if (m_transform) SetScale(1.0f);
  }
  // Follows the flattening, so that what this node has handed to its children can be passed
  // further down by them.
  if (flags & gxOptimise_Recurse) {
    // A prototype's tree is not among the instance's children, so the loop below would miss it.
    if (gxSceneNode* root = InstancePrototypeRoot(this)) {
      gxSceneNodePrototype::Visit visit(*static_cast<gxSceneNodeInstance*>(this)->GetPrototype());
      root->Optimise(info);
    }
    for (gxSceneNode* child = m_firstChild; child; child = child->m_nextSibling) child->Optimise(info);
  }
  // Comes after the recursion because it merges the descendants' tree volumes, which must be up to
  // date by then.
  if (flags & gxOptimise_TreeBounds) ComputeTreeBoundingVolume();
  if (flags & gxOptimise_KeepTransform) {
    KeepTransformAllocated();
  } else if (m_transform && !(m_flags & (kNodeTransformByReference | kNodeKeepTransform)) &&
             IsIdentityTransform(*m_transform)) {
    FreeOwnedTransform();
  }
}

void gxSceneNode::ComputeTreeBoundingVolume() {
  gxBoundingVolume tree(gxBoundingVolumeType_Zero);
  for (const gxSceneNode* node = this; node; node = gxSceneUtil::GetNextInTreeTraversal(this, node, false)) {
    mlTransform toThis;
    gxSceneUtil::BuildTransform(toThis, node, this);
    gxBoundingVolume volume = node->m_nodeVolume;
    volume.Transform(toThis);
    tree.Merge(volume);
    // The node's own old tree volume is left out, since merging it would keep the new one from
    // ever shrinking.
    if (node != this) {
      gxBoundingVolume subtree = node->m_treeVolume;
      subtree.Transform(toThis);
      tree.Merge(subtree);
    }
  }
  // An instance's prototype lies in the instance's own space.
  if (const gxSceneNode* root = InstancePrototypeRoot(this)) tree.Merge(root->m_treeVolume);
  tree.Scale(kTreeVolumeMargin);
  m_treeVolume = tree;
}
