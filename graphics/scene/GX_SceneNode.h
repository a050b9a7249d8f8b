// A node of the scene graph: tree links, name and flags, a local-to-parent transform allocated only when it
// is not the identity, the bounding volumes of the node and of its subtree, detail levels, the behaviours
// around culling and drawing, validation and culling against a view.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_HeapObject.h"
#include "graphics/scene/GX_SceneNodeBehaviour.h"

class mlQuaternion;
class mlTransform;
class pkSerialiser;
class gxSceneOptimiserInfo;
class gxSceneNodeCullBehaviour;
class gxSceneNodeRenderBehaviour;
class gxSceneValidationInfo;

class gxSceneNode : public gxHeapObject {
 public:
  enum : unsigned int {
    kNodeRenderable = 0x1,
    kNodeMeshSurface = 0x100,
    kNodeTransformPinned = 0x400,
    kNodeKeepName = 0x800,
    kNodeIsScene = 0x2000,
    kNodeTransformByReference = 0x4000,
    kNodeKeepTransform = 0x8000,
    kNodeKeepSubtreeTransforms = 0x200000,
  };
  static constexpr unsigned int kNodeDefaultFlags = 0xF2;
  // AddChild's position that appends.
  static constexpr int kLastChild = 0x7FFFFFFF;
  static constexpr int kDetailLevelCount = 6;
  // The node data's version in scene files.
  static constexpr int kNodeVersion = 4;

  enum TranslationType : int {
    kTranslateLocal = 0,
    kTranslateParent = 1,
    kTranslateWorld = 2,
  };
  enum RotationType : int {
    kRotateLocal = 0,
    kRotateParent = 1,
    kRotateParentAboutPosition = 2,
    kRotateWorldAboutPosition = 3,
  };

  gxSceneNode();
  // Detaches the node and destroys its whole subtree with it.
  ~gxSceneNode() override;
  gxSceneNode(const gxSceneNode&) = delete;
  gxSceneNode& operator=(const gxSceneNode&) = delete;

  // Updates the children in list order.
  virtual void Update();
  // Tests the node against the current walk and queues it when visible; walks the children.
  virtual void Cull();
  virtual void Render();
  // Sums the children's figures into a..e and raises f to their largest sixth figure.
  virtual void GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f);
  // `transform` maps the node's old coordinates to its new ones.
  virtual void TransformCoordinates(const mlTransform& transform);
  // Flattens transforms, recomputes bounds and drops names as the option flags say.
  virtual void Optimise(gxSceneOptimiserInfo& info);
  virtual void Validate(gxSceneValidationInfo& info);
  // The node's data in its block: each class its own first, then its base class's; the node data last,
  // then the children's blocks.
  virtual void SerialiseData(pkSerialiser& s);
  // Copies the node's data into a node made by the same class name; subclasses call it first.
  virtual void CloneData(gxSceneNode& target) const;
  // Called once the node's block has been read.
  virtual void PostSerialiseTree();
  // False for a class whose CloneData makes the copy's children itself: CloneTree then copies none.
  virtual bool CloneTreeCopiesChildren() const { return true; }

  // Reads or writes the node's block, named by its registered class name. A class with no name is fatal to
  // write.
  void Serialise(pkSerialiser& s);
  // A node of the same registered class ("SceneNode" when the class has no name) with the node's data, or
  // null when none could be made. CloneTree copies the children too, in order.
  gxSceneNode* Clone() const;
  gxSceneNode* CloneTree() const;

  // Tree.
  gxSceneNode* GetParent() const { return m_parent; }
  gxSceneNode* GetFirstChild() const { return m_firstChild; }
  gxSceneNode* GetNextChild(const gxSceneNode* child) const { return child->m_nextSibling; }
  // Null when the list is shorter than `index` + 1.
  gxSceneNode* GetChild(int index) const;
  int GetChildCount() const;
  // Links the child in without touching its parent or depth: 0 (or an empty list) at the front, kLastChild
  // at the end, p as the p-th child (at the end when the list is shorter).
  void AddChild(gxSceneNode* child, int position);
  void SetParent(gxSceneNode* parent, int position);
  int GetDepth() const { return m_depth; }
  void SetDepth(int depth);
  // The tree's root when it is a scene, else null.
  gxSceneNode* GetScene() const;
  // This node or the first below it, depth first, whose name `compare`s true with `name`.
  gxSceneNode* FindNode(const char* name, bool (*compare)(const qorString& nodeName, const char* name));
  const char* GetName() const { return m_name ? m_name : ""; }
  // Null or "" leaves the node unnamed.
  void SetName(const char* name);

  unsigned int GetFlags() const { return m_flags; }
  void SetFlags(unsigned int flags) { m_flags = flags; }

  // Transform. Null means the identity.
  const mlTransform* GetLocalToParentTransform() const { return m_transform; }
  void SetPosition(const mlVector3D& position);
  void SetPosition(float x, float y, float z);
  void SetOrientation(const mlQuaternion& orientation);
  void SetScale(float scale);
  void Scale(float factor);
  void Translate(const mlVector3D& offset);
  void Translate(TranslationType type, const mlVector3D& offset);
  void Rotate(RotationType type, const mlQuaternion& rotation);
  void Rotate(RotationType type, const mlVector3D& axis, float angle);
  void Rotate(RotationType type, mlAxis axis, float angle);
  void Rotate(mlAxis axis, float angle);
  // The identity frees an owned transform unless the node keeps it.
  void SetLocalToParentTransform(const mlTransform& transform);
  // Sets kNodeKeepTransform and allocates an identity transform when there is none: a node that moves.
  void KeepTransformAllocated();
  // The node then reads and writes `transform` in place and never frees it.
  void SetLocalToParentTransformByReference(mlTransform* transform);

  // Bounds, in the node's own space.
  const gxBoundingVolume& GetBoundingVolume() const { return m_nodeVolume; }
  const gxBoundingVolume& GetBoundingVolumeTree() const { return m_treeVolume; }
  void SetBoundingVolume(const gxBoundingVolume& volume) { m_nodeVolume = volume; }
  void SetBoundingVolumeTree(const gxBoundingVolume& volume) { m_treeVolume = volume; }
  void DeleteBoundingVolumeTree() { m_treeVolume = gxSharedBoundingVolumeInfinite; }

  // Detail levels: the view distance of each level is shared by every node.
  static int GetDetailLevelCount() { return kDetailLevelCount; }
  // 0.0 for an index outside 0..5.
  static float GetDetailLevelViewDistance(int level);
  // Ignores an index outside 0..5.
  static void SetDetailLevelViewDistance(int level, float distance);
  int GetDetailLevel() const { return m_detailLevel; }
  void SetDetailLevel(int level) { m_detailLevel = level; }
  float GetVisibilityFactorNear() const { return m_visibilityFactorNear; }
  float GetVisibilityFactorFar() const { return m_visibilityFactorFar; }
  void SetVisibilityFactors(float nearFactor, float farFactor) {
    m_visibilityFactorNear = nearFactor;
    m_visibilityFactorFar = farFactor;
  }
  int GetDisplayListIndex() const { return m_displayListIndex; }
  void SetDisplayListIndex(int index) { m_displayListIndex = index; }
  static int GetDefaultCloneOptions() { return s_defaultCloneOptions; }

  // Behaviours.
  gxSceneNodeCullBehaviour* GetCullBehaviour() const { return m_cullBehaviour; }
  gxSceneNodeRenderBehaviour* GetRenderBehaviour() const { return m_renderBehaviour; }
  void SetCullBehaviour(gxSceneNodeCullBehaviour* behaviour, gxSceneNodeBehaviourUsage usage);
  void SetRenderBehaviour(gxSceneNodeRenderBehaviour* behaviour, gxSceneNodeBehaviourUsage usage);

  // Validation: this node and then each descendant, each inside a context naming it.
  void ValidateTree(gxSceneValidationInfo& info);
  static void VerifyNodeBoundingDataIsContainedByAncestor(const gxSceneNode* ancestor, const gxSceneNode* node);
  static qorString GetBoundingVolumeDescription(const gxBoundingVolume& volume);

  static float s_detailLevelViewDistanceArray[kDetailLevelCount];
  static int s_defaultCloneOptions;

 private:
  // A name nobody looks up (not registered, not kept) is dropped.
  void DropUnregisteredName();
  void ComputeTreeBoundingVolume();
  // The owned transform, allocated as the identity when missing (fatal for a by-reference node without one).
  mlTransform& EnsureTransform();
  void FreeOwnedTransform();
  template <typename Behaviour>
  void SetBehaviour(Behaviour*& slot, Behaviour* behaviour, gxSceneNodeBehaviourUsage usage);

  gxSceneNode* m_parent = nullptr;
  gxSceneNode* m_nextSibling = nullptr;
  gxSceneNode* m_firstChild = nullptr;
  unsigned int m_flags = kNodeDefaultFlags;
  mlTransform* m_transform = nullptr;
  gxSceneNodeCullBehaviour* m_cullBehaviour = nullptr;
  gxSceneNodeRenderBehaviour* m_renderBehaviour = nullptr;
  gxBoundingVolume m_treeVolume = gxSharedBoundingVolumeInfinite;
  gxBoundingVolume m_nodeVolume = gxSharedBoundingVolumeZero;
  char* m_name = nullptr;
  int m_depth = 0;
  int m_displayListIndex = 0;
  int m_detailLevel = 0;
  float m_visibilityFactorNear = -gxBoundingVolumeInfiniteRadius;
  float m_visibilityFactorFar = gxBoundingVolumeInfiniteRadius;
};

// The node's run-time class name, demangled.
qorString gxInternal_GetSceneNodeTypeString(const gxSceneNode* node);
