// The texture groups of the scene tree's partitions: a model's textures added to the group of its managed
// node type, and its render state compiled against the group once resolved.
// Stand-in: it keeps no texture group yet; it only counts the calls.
#pragma once

class gxSceneNode;

class gmTextureGroupUtil {
 public:
  static void AddTexturesToTextureGroup(gxSceneNode* node, int type, bool flag, int displayList);
  static void CompileStateBlocks(gxSceneNode* node, int type, bool flag, int displayList);

  static int GetAddCount() { return s_addCount; }
  static int GetCompileCount() { return s_compileCount; }
  static void ResetCounts() { s_addCount = s_compileCount = 0; }

 private:
  static int s_addCount;
  static int s_compileCount;
};
