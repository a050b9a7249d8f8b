// Marks where a subtree of the level scene stands in the occlusion map's node map: its parent's subtree, walked
// depth-first from the parent, takes the node-map entries from nodeMapOffset on, nodeCount of them.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmOcclusionNodeMapMarker : public gxSceneNode {
 public:
  static constexpr const char* c_className = "gmOcclusionNodeMapMarker";

  gmOcclusionNodeMapMarker();
  ~gmOcclusionNodeMapMarker() override;

  // "NodeMapOffset" and "NodeCount", then the node's own data. Negative values are refused (fatal).
  void SerialiseData(pkSerialiser& s) override;

  static gmOcclusionNodeMapMarker* GetFirstInstance() { return s_firstInstance; }
  gmOcclusionNodeMapMarker* GetNextInstance() const { return m_next; }
  int GetNodeMapOffset() const { return m_nodeMapOffset; }
  int GetNodeCount() const { return m_nodeCount; }
  void Set(int nodeMapOffset, int nodeCount) {
    m_nodeMapOffset = nodeMapOffset;
    m_nodeCount = nodeCount;
  }

 private:
  gmOcclusionNodeMapMarker* m_next;
  int m_nodeMapOffset = 0;
  int m_nodeCount = 0;
  static gmOcclusionNodeMapMarker* s_firstInstance;
};

struct gmOcclusionNodeMapMarkerMaker {
  static gxSceneNode* CreateInstance();
};
