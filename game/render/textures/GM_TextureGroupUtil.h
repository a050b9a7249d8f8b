// The two steps that prepare a loaded subtree to draw from a texture group: the textures its meshes use
// gathered into the group, and, while the group sits in its region, the render-state blocks of its meshes
// compiled against it. The display-list index filters the nodes: 28 takes every node, any other index the
// nodes of that list (instanced prototypes' trees included), so that one tree can feed several groups.
#pragma once

class gxSceneNode;
class gxTextureGroup;
class gxTextureGroupRegion;

class gmTextureGroupUtil {
 public:
  // The index that takes every node.
  static constexpr int kEveryDisplayList = 28;

  // Base device state, the group placed in the region, the scene optimiser (0x200, with 0x20000 to free
  // surface properties) over the filtered nodes, and the compile closed.
  static void CompileStateBlocks(gxSceneNode* root, gxTextureGroup* group, gxTextureGroupRegion* region,
                                 bool freeSurfaceProperties, int displayList);
  // By managed node type: only when the type has a group and region and the group is resolved.
  static void CompileStateBlocks(gxSceneNode* root, int type, bool freeSurfaceProperties, int displayList);
  // Both textures of every element of the filtered meshes into the group. The walk enters the trees of the
  // prototypes instanced in the subtree (nested ones too); `followPrototypes` then walks each such prototype's
  // tree once more, which adds nothing the group does not hold already (a texture goes in once): the group is
  // the same either way, and callers may pass either.
  static void AddTexturesToTextureGroup(gxSceneNode* root, gxTextureGroup* group, bool followPrototypes,
                                        int displayList);
  // By managed node type: nothing when the type has no group or its group is already resolved.
  static void AddTexturesToTextureGroup(gxSceneNode* root, int type, bool followPrototypes, int displayList);

  // Calls of the by-type forms, whatever they did.
  static int GetAddCount() { return s_addCount; }
  static int GetCompileCount() { return s_compileCount; }
  static void ResetCounts() { s_addCount = s_compileCount = 0; }

 private:
  static int s_addCount;
  static int s_compileCount;
};
