// The top of the game's scene graph: under the managed root, one partition node per managed node type (the
// level geometry first, the debugging nodes last). Whatever goes into the world is attached to the partition of
// its type. Most partitions have a texture group, swapped into the one shared "GM texture region" before their
// lists draw; some have state switchers between the partition node and what is attached (the pickups' texture
// and shader groups, the ecosystem's shader groups, the effects' depth regulations). One instance, made by the
// game's and the front end's start-up.
#pragma once
#include "game/flow/models/GM_ManagedNodeType.h"

class gxSceneNode;
class gxTextureGroup;
class gxTextureGroupRegion;

struct gmManagedPartition {
  gxSceneNode* partitionNode = nullptr;
  // Where AttachNode puts new nodes: the partition node, or the last switcher inserted below it.
  gxSceneNode* attachNode = nullptr;
  gxTextureGroup* textureGroup = nullptr;
  bool textureGroupResolved = false;
};

class gmSceneTreeManager {
 public:
  static constexpr int c_partitionCount = gmManagedNodeType_Count;
  static constexpr int c_staticScene = gmManagedNodeType_StaticScene;
  static constexpr int c_sun = gmManagedNodeType_Effects;
  // Bytes of the region every texture group is captured into.
  static constexpr int c_textureRegionSize = 1048576;
  // The least of GS memory the device's default texture region, where every texture outside a group is
  // loaded, is left after what the level places there.
  static constexpr int c_leastDefaultTextureRegion = 262144;
  // What the level places in GS memory after the region: the two downsampled screens (256 KB), the occlusion
  // buffer (16 KB), the shadow surfaces (2 x 64 KB) and the ecosystem's first shadow surface (256 KB), and the
  // default texture region's least.
  static constexpr int c_keptAfterTextureRegion = (256 + 16 + 128 + 256) * 1024 + c_leastDefaultTextureRegion;
  // A region made smaller than c_textureRegionSize is a whole number of these, and never below the last.
  static constexpr int c_textureRegionStep = 65536;
  static constexpr int c_smallestTextureRegion = 262144;
  static constexpr int c_gsMemoryBytes = 4 * 1024 * 1024;

  // The region's size after a render scheme whose partition ends at `schemeEnd`, GS memory being usable up to
  // `memoryTop`: c_textureRegionSize while the room beyond c_keptAfterTextureRegion holds it (16-bit frame
  // buffers), else that room (24-bit buffers take half as much again and leave too little for both).
  static int TextureRegionSize(int schemeEnd, int memoryTop);

  // Builds the partitions under `root` (the second argument is not used); `noTextureGroups` leaves every type
  // without a group. Becomes the instance.
  gmSceneTreeManager(gxSceneNode& root, bool unused, bool noTextureGroups);
  // The same under the node given (not null).
  gmSceneTreeManager(gxSceneNode* root, bool unused, bool noTextureGroups);
  // Deletes the groups (a shared one once) and the region; the partition nodes go with the tree.
  ~gmSceneTreeManager();
  gmSceneTreeManager(const gmSceneTreeManager&) = delete;
  gmSceneTreeManager& operator=(const gmSceneTreeManager&) = delete;

  static gmSceneTreeManager* GetInstance() { return s_instance; }

  // Parents `node` (moved from any parent) as the first child of the type's attach node; a null node or a type
  // outside 0 to 17 is ignored.
  void AttachNode(gxSceneNode* node, int type);
  // The partition node of `type` (null outside 0 to 17).
  gxSceneNode* GetPartition(int type) const;
  // Null for the types without a group, for all when built without groups, and outside 0 to 17.
  gxTextureGroup* GetTextureGroup(int type) const;
  // The shared region, whatever the type.
  gxTextureGroupRegion* GetTextureRegion(int type = 0) const;
  bool IsTextureGroupResolved(int type) const;
  // Captures the type's group into the region from its base (every group overlays the same memory) and marks
  // every partition holding that group resolved; nothing without a group or region, or when the capture fails.
  void ResolveTextureGroup(int type);
  // The textures of the type's attached subtree into its group, the group resolved, then the subtree's state
  // blocks compiled for `displayList` against it.
  void CompileStateBlocks(int type, int displayList);
  // The scene optimiser with `flags` over the type's attached subtree while its group is compiled.
  void OptimisePartition(int type, unsigned int flags);
  // Shows or hides what is attached to the type (the visible flag of its attach node).
  void SetPartitionVisible(int type, bool visible);
  bool IsPartitionVisible(int type) const;

 private:
  void Build(bool noTextureGroups);
  // Parents the switcher as the first child of the type's attach node and makes it the attach node.
  void InsertSwitcher(int type, gxSceneNode* switcher);
  void CreateTextureGroup(int type, const char* name);
  const gmManagedPartition* Partition(int type) const;

  gmManagedPartition m_partitions[c_partitionCount];
  gxSceneNode& m_root;
  gxSceneNode* m_partitionParent = nullptr;
  gxTextureGroupRegion* m_textureRegion = nullptr;
  static gmSceneTreeManager* s_instance;
};
