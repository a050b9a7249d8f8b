#include "game/render/scenes/GM_SceneNodeUtil.h"

#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

gxSceneNode* gmSceneNodeUtil::CreateSceneNodeFromSerialiser(pkSerialiser& serialiser) {
  // The library's reader: the block's class peeked (none is bad data), an unknown class skipped, and the node
  // freed should its block turn out bad.
  return gxInternal_CreateSceneNodeFromSerialiser(serialiser);
}

void gmSceneNodeUtil::InsertAtTopOfTree(gxSceneNode& newNode, gxSceneNode& node) {
  while (gxSceneNode* child = node.GetFirstChild()) child->SetParent(&newNode, gxSceneNode::kLastChild);
  newNode.SetParent(&node, 0);
}

gxxEffectGroup* gmSceneNodeUtil::CastToEffectGroup(gxSceneNode& node) {
  return dynamic_cast<gxxEffectGroup*>(&node);
}

void gmSceneNodeUtil::RemoveBoundingVolumeTrees(gxSceneNode& node) {
  node.DeleteBoundingVolumeTree();
  for (gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) RemoveBoundingVolumeTrees(*child);
}
