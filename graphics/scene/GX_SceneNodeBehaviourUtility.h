// Helpers that put several render behaviours on one node and find one of them by class.
#pragma once
#include <typeinfo>

class gxSceneNode;
class gxSceneNodeRenderBehaviour;

class gxSceneNodeBehaviourUtility {
 public:
  // The node's render behaviour when it has none; else joins (or forms) the node's behaviour group. Bound.
  static void AddRenderBehaviour(gxSceneNode* node, gxSceneNodeRenderBehaviour* behaviour);
  // The node's render behaviour, or its group's first member, whose class is `type`; null if none.
  static gxSceneNodeRenderBehaviour* FindRenderBehaviourOfType(const gxSceneNode* node, const std::type_info& type);
};
