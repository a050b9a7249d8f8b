// Gives every node of a tree a render behaviour: each node its own copy (Clone) of the one given, bound to
// the node, so that each node's end frees only its own.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxSceneNodeRenderBehaviour;

class gmVisitor_ApplyRenderBehaviour : public gxVisitor_SceneNode {
 public:
  explicit gmVisitor_ApplyRenderBehaviour(const gxSceneNodeRenderBehaviour* behaviour) : m_behaviour(behaviour) {}
  void Visit(gxSceneNode& node) const override;

 private:
  const gxSceneNodeRenderBehaviour* m_behaviour;
};
