// Small helpers over scene nodes that the game's rendering code and its model loaders share.
#pragma once

class gxSceneNode;
class gxxEffectGroup;
class pkSerialiser;

class gmSceneNodeUtil {
 public:
  // The node of the next block, made by the node factory and read from it (the caller owns it); null, with the
  // block skipped, for a class the factory does not know. No block next is bad data (fatal).
  static gxSceneNode* CreateSceneNodeFromSerialiser(pkSerialiser& serialiser);
  // Puts `newNode` directly under `node`, above all of its children, which keep their order below it.
  static void InsertAtTopOfTree(gxSceneNode& newNode, gxSceneNode& node);
  // The node as an effect group, else null.
  static gxxEffectGroup* CastToEffectGroup(gxSceneNode& node);
  // Every node of the subtree loses its bounding-volume tree.
  static void RemoveBoundingVolumeTrees(gxSceneNode& node);
};
