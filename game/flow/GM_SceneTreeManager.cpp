/*
 * Sorts a scene's nodes into partitions, which are child nodes of the scene that can be shown or
 * hidden as a whole. Hiding takes a partition out of the tree, so the visibility flag also tells
 * who must delete it.
 */
#include "game/flow/GM_SceneTreeManager.h"

#include "game/render/GM_TextureGroupUtil.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneNode.h"

gmSceneTreeManager* gmSceneTreeManager::s_instance = nullptr;

gmSceneTreeManager::gmSceneTreeManager(gxScene* scene, bool createPartitions, bool) : m_scene(scene) {
  for (int type = 0; type < c_partitionCount; ++type) {
    // Flags start as visible even when no partitions are made.
    m_visible[type] = true;
    if (!createPartitions || scene == nullptr) continue;
    m_partitions[type] = new gxSceneNode;
    if (type == c_staticScene) m_partitions[type]->SetName("StaticScene");
    m_partitions[type]->SetParent(scene, gxSceneNode::kLastChild);
  }
  s_instance = this;
}

gmSceneTreeManager::~gmSceneTreeManager() {
  for (int type = 0; type < c_partitionCount; ++type) {
    // A hidden partition has no parent to delete it. Visible ones are left to the scene.
    if (!m_visible[type]) delete m_partitions[type];
  }
  // A newer manager may have taken the place, and is then left alone.
  if (s_instance == this) s_instance = nullptr;
}

gxSceneNode* gmSceneTreeManager::GetPartition(int type) const {
  return type >= 0 && type < c_partitionCount ? m_partitions[type] : nullptr;
}

void gmSceneTreeManager::AttachNode(gxSceneNode* node, int type) {
  gxSceneNode* partition = GetPartition(type);
  // With an unknown type or a missing partition the node keeps its present parent.
  if (node != nullptr && partition != nullptr) node->SetParent(partition, gxSceneNode::kLastChild);
}

void gmSceneTreeManager::SetPartitionVisible(int type, bool visible) {
  // Returning when nothing changes also keeps a visible partition from being moved to the end of
  // the scene's children.
  if (type < 0 || type >= c_partitionCount || m_visible[type] == visible) return;
  m_visible[type] = visible;
  gxSceneNode* partition = m_partitions[type];
  if (partition == nullptr || m_scene == nullptr) return;
  // A hidden partition leaves the tree and comes back as the scene's last child.
  partition->SetParent(visible ? m_scene : nullptr, gxSceneNode::kLastChild);
}

bool gmSceneTreeManager::IsPartitionVisible(int type) const {
  return type >= 0 && type < c_partitionCount && m_visible[type];
}

void gmSceneTreeManager::CompileStateBlocks(int type, int displayList) {
  gxSceneNode* partition = GetPartition(type);
  if (partition != nullptr) gmTextureGroupUtil::CompileStateBlocks(partition, type, true, displayList);
}
