// The animated instance of a prototype: a scene node with one node record per prototype node and the
// controllers of every source registered with it. Each frame it advances its playing controllers, returns
// the nodes touched last frame to their rest pose and applies the active controllers in ascending priority.
// Copied mode hangs a copy of the prototype's tree under the actor, driven by the records; instanced mode
// copies nothing.
#pragma once
#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class anAnimationActor_Template;
class anAnimationActor_Template2;
class anAnimationController;
class anAnimationPrototype;
class anAnimationSource;
class anAnimationSourceSet;
class anNodeName;
class mlQuaternion;
class mlTransform;
class mlVector3D;

// Size the four controller lists of a new actor are reserved to; game code lowers it around pooled actors.
extern int g_quillon_animationControllerArraySize;
// The actor whose animation is being updated; null outside an update.
extern class anAnimationActor* g_currentUpdatingActor;
// 1.0 outside culling; the culled actor's level of detail while an actor is culled, for the display lists
// that record it with each node queued.
extern float g_anMeshLevelOfDetail;

// A saved node hierarchy of an actor, one entry per record.
struct anAnimationActor_HierarchyData {
  anAnimationActorNodeData* parent;
  gxSceneNode* parentSceneNode;
  int depth;
};

class anAnimationActor : public gxSceneNode {
 public:
  static constexpr int kVersion = 1;
  // The names of an actor stored in a scene stream, completed by BuildEmbedded.
  struct EmbedData {
    qorString prototypeName;
    qorString sourceSetName;
    qorString sourceName;
    float startTime = 0.0f;
  };

  // An empty actor, registered with the animation manager.
  anAnimationActor();
  anAnimationActor(anAnimationPrototype* prototype, bool instanced);
  // Records from the template's prototype, controllers built in place in one state block, none playing.
  explicit anAnimationActor(anAnimationActor_Template* actorTemplate);
  ~anAnimationActor() override;

  // Builds the node records (and, in copied mode, the node copies) of an empty actor; an actor is built
  // once. A prototype without neutral data gets it from its tree first.
  void CreateFromPrototype(anAnimationPrototype* prototype, bool instanced, anAnimationActor_Template2* actorTemplate);

  // Animation.
  anAnimationController* RegisterAnimation(anAnimationSource* source);
  void RegisterAnimation(anAnimationSourceSet* set);
  void UpdateAnimation(float dt);
  void SortControllerApplyList();
  void ModifyControllerApplyList(anAnimationController* controller, bool add);
  void ModifyControllerUpdateList(anAnimationController* controller, bool add);
  int GetControllerCount() const { return static_cast<int>(m_controllers.size()); }
  anAnimationController* GetController(int index) const { return m_controllers[static_cast<std::size_t>(index)]; }
  anAnimationController* GetController(const qorString& name) const;
  short GetControllerIndex(const qorString& name) const;
  short GetControllerIndex(const anAnimationController* controller) const;
  const std::vector<anAnimationController*>& GetUpdateList() const { return m_updateList; }
  const std::vector<anAnimationController*>& GetApplyList() const { return m_applyList; }
  const std::vector<anAnimationController*>& GetAppliedList() const { return m_appliedList; }

  // Nodes.
  int GetNodeCount() const { return m_nodeCount; }
  anAnimationActorNodeData* GetNodeData(int index) const { return index < 0 ? nullptr : &m_nodes[index]; }
  gxSceneNode* GetNode(int index) const { return index < 0 ? nullptr : m_nodes[index].sceneNode; }
  anAnimationActorNodeData* GetNodeData(const qorString& name) const;
  anAnimationActorNodeData* GetNodeData(const anNodeName& name) const;
  short GetNodeIndex(const qorString& name) const;
  short GetNodeIndex(const anAnimationActorNodeData* record) const;

  // Transforms of a record of this actor, composed up its parent records.
  void BuildLocalToActorTransform(mlTransform& out, const anAnimationActorNodeData* r) const;
  void BuildLocalToWorldTransform(mlTransform& out, const anAnimationActorNodeData* r) const;
  void BuildLocalToWorldTransformNeutral(mlTransform& out, const anAnimationActorNodeData* r) const;
  void BuildParentLocalToWorldTransform(mlTransform& out, const anAnimationActorNodeData* r) const;
  // r's transform in the frame of the scene node.
  void BuildTransform(mlTransform& out, const anAnimationActorNodeData* r, const gxSceneNode* node) const;
  mlVector3D GetActorSpacePosition(const anAnimationActorNodeData* r) const;
  mlVector3D GetWorldSpacePosition(const anAnimationActorNodeData* r) const;
  mlQuaternion GetActorSpaceOrientation(const anAnimationActorNodeData* r) const;
  mlQuaternion GetWorldSpaceOrientation(const anAnimationActorNodeData* r) const;
  mlQuaternion GetParentWorldSpaceOrientation(const anAnimationActorNodeData* r) const;
  // r's orientation in the frame of the scene node, and its inverse.
  void BuildQuaternion(mlQuaternion& q, const anAnimationActorNodeData* r, const gxSceneNode* node) const;
  void BuildQuaternion(mlQuaternion& q, const gxSceneNode* node, const anAnimationActorNodeData* r) const;

  // Hierarchy: saved, cut loose node by node, and restored at the rest pose.
  anAnimationActor_HierarchyData* GetHierarchy() const;
  void RebuildHierarchy(const anAnimationActor_HierarchyData* data);
  static void FreeHierarchy(anAnimationActor_HierarchyData* data);
  // The record keeps its actor-space transform and loses its parent; its scene node moves under the
  // flatten parent (the actor when there is none). Null does nothing.
  void FlattenNode(anAnimationActorNodeData* r);

  // Templates and embedded actors.
  anAnimationActor_Template2* CreateTemplate() const;
  // Completes an actor read from a scene stream by names; nothing without an embed record.
  void BuildEmbedded();

  // An instanced actor queues the prototype's nodes itself, each with the matrix of its own record, so that
  // every instance shows its own pose; a copied actor culls its copies as any tree.
  void Cull() override;
  // Instanced nodes were queued at cull time: only a copied actor draws here.
  void Render() override;
  // Matrices one instanced cull needs: one for the actor and one per record depth.
  int GetCullMatrixCount() const;

  void Optimise(gxSceneOptimiserInfo& info) override;
  void SerialiseData(pkSerialiser& s) override;
  // The copy is built from the same prototype in copied mode; controllers are not copied.
  void CloneData(gxSceneNode& target) const override;
  // A built actor's copy makes its node copies from the prototype: the tree copy takes none of its children.
  bool CloneTreeCopiesChildren() const override { return m_prototype == nullptr; }

  anAnimationPrototype* GetPrototype() const { return m_prototype; }
  bool IsInstanced() const { return m_instanced; }
  bool IsUpdateSuspended() const { return m_updateSuspended; }
  void SetUpdateSuspended(bool suspended) { m_updateSuspended = suspended; }
  float GetLevelOfDetail() const { return m_levelOfDetail; }
  void SetLevelOfDetail(float level) { m_levelOfDetail = level; }
  gxSceneNode* GetFlattenParent() const { return m_flattenParent; }
  void SetFlattenParent(gxSceneNode* node) { m_flattenParent = node; }
  const EmbedData* GetEmbedData() const { return m_embedData; }
  // Takes ownership of the record (null frees it).
  void SetEmbedData(EmbedData* data);
  // The prototype is being destroyed while the actor exists: the records keep their poses but lose their rest
  // pose entries.
  void DetachPrototype();
  // A source is being destroyed while the actor exists: its controllers play nothing from then on.
  void DetachSource(const anAnimationSource* source);

 private:
  void ReserveControllerLists(std::size_t size);
  void DestroyControllers();
  bool IsInTemplateState(const anAnimationController* controller) const;
  void CullInstanced();
  // A skeleton too deep for the shared cull stack gets a stack of its own, sized for its deepest record.
  void SizeCullMatrixStack();

  anAnimationPrototype* m_prototype = nullptr;
  std::vector<anAnimationController*> m_controllers;
  std::vector<anAnimationController*> m_updateList;
  std::vector<anAnimationController*> m_applyList;
  std::vector<anAnimationController*> m_appliedList;
  int m_nodeCount = 0;
  anAnimationActorNodeData* m_nodes = nullptr;
  EmbedData* m_embedData = nullptr;
  bool m_updateSuspended = false;
  bool m_instanced = false;
  float m_levelOfDetail = 1.0f;
  gxSceneNode* m_flattenParent = nullptr;
  char* m_templateState = nullptr;
  int m_templateStateSize = 0;
  std::vector<mlMatrix3x4> m_deepCullStack;
};
