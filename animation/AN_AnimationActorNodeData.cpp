/*
 * Fills a node record from its rest pose entry and keeps its two visibility flags in step with
 * those of the scene node. Setup goes through both setters, then makes the scene node read the
 * transform stored in the record, so later writes to that transform need no copy to the node.
 */
#include "animation/AN_AnimationActorNodeData.h"

#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace {

constexpr unsigned int kSceneNodeVisible = 0x1;
constexpr unsigned int kSceneSubtreeVisible = 0x2;

void anNodeData_SetSceneFlag(gxSceneNode* node, unsigned int flag, bool on) {
  if (node) node->SetFlags(on ? (node->GetFlags() | flag) : (node->GetFlags() & ~flag));
}

}  // namespace

const anNodeName& anAnimationActorNodeData::GetName() const {
  static const anNodeName unset;
  return neutral ? neutral->name : unset;
}

void anAnimationActorNodeData::Setup(anAnimationPrototype::NeutralData* neutralEntry, gxSceneNode* node,
                                     anAnimationActorNodeData* parentRecord, int recordDepth) {
  flags = 0;
  neutral = neutralEntry;
  transform = neutralEntry->transform;
  sceneNode = node;
  parent = parentRecord;
  depth = static_cast<std::int16_t>(recordDepth);
  // The setters write to sceneNode too, so it must be stored before they run.
  SetVisible(neutralEntry->visible);
  SetVisibleTree(neutralEntry->visibleTree);
  // The node now refers to this record's memory, so the record must not move while the node uses
  // it.
  if (node) gxSceneUtil::SetNodesLocalToParentTransformByReference(node, &transform);
}

void anAnimationActorNodeData::SetVisible(bool visible) {
  flags = visible ? (flags | kFlagVisible) : (flags & ~kFlagVisible);
  anNodeData_SetSceneFlag(sceneNode, kSceneNodeVisible, visible);
}

void anAnimationActorNodeData::SetVisibleTree(bool visible) {
  flags = visible ? (flags | kFlagVisibleTree) : (flags & ~kFlagVisibleTree);
  anNodeData_SetSceneFlag(sceneNode, kSceneSubtreeVisible, visible);
}
