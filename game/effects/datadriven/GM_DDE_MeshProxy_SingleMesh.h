// A mesh proxy of one mesh surface scene node, named by the node.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshProxy.h"

class gxSceneNode;

class gmDDE_MeshProxy_SingleMesh : public gmDDE_MeshProxy {
 public:
  explicit gmDDE_MeshProxy_SingleMesh(gxSceneNode* node) : m_node(node) {}

  const char* GetName() const override;
  gxSceneNode* GetSceneNode() const { return m_node; }

 private:
  gxSceneNode* m_node;
};
