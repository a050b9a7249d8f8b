// The level's scene tree: the scene's partitions by managed node type (0 the static scene, 14 the sun and
// its flare, ...), each a node under the scene that can be shown or hidden as a whole.
#pragma once

class gxScene;
class gxSceneNode;

class gmSceneTreeManager {
 public:
  static constexpr int c_partitionCount = 18;
  static constexpr int c_staticScene = 0;
  static constexpr int c_sun = 14;

  // One node per partition under `scene`, all shown; partition 0 is named "StaticScene".
  gmSceneTreeManager(gxScene* scene, bool createPartitions, bool lowDetail);
  // The partitions shown go with the scene; hidden ones go here.
  ~gmSceneTreeManager();
  gmSceneTreeManager(const gmSceneTreeManager&) = delete;
  gmSceneTreeManager& operator=(const gmSceneTreeManager&) = delete;

  static gmSceneTreeManager* GetInstance() { return s_instance; }

  // Null outside 0 to 17.
  gxSceneNode* GetPartition(int type) const;
  // Attaches `node` below the partition of `type`.
  void AttachNode(gxSceneNode* node, int type);
  // A hidden partition is left out of the scene while it stays hidden; types outside 0 to 17 are ignored.
  void SetPartitionVisible(int type, bool visible);
  bool IsPartitionVisible(int type) const;
  // The video memory region that textures of the partition's nodes are allocated in.
  int GetTextureRegion(int type) const { return type; }
  // Compiles the render state of the partition's nodes for the display list; nothing for a type outside 0
  // to 17 or without a partition.
  void CompileStateBlocks(int type, int displayList);

 private:
  gxScene* m_scene;
  gxSceneNode* m_partitions[c_partitionCount] = {};
  bool m_visible[c_partitionCount] = {};
  static gmSceneTreeManager* s_instance;
};
