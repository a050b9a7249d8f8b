// Display list 0 of a view: each level node added goes on to the world-space static-scene list when flagged
// world-space (0x40000), else to the static-scene list. It stores and draws nothing itself.
#pragma once
#include "graphics/scene/GX_DisplayList.h"

class gmDisplayList_StaticSceneProxy : public gxDisplayList {
 public:
  // Neither list is owned.
  gmDisplayList_StaticSceneProxy(gxDisplayList* staticList, gxDisplayList* worldSpaceList);

  void Clear() override {}
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override {}
  void Reserve(int) override {}
  void Release() override {}
  // The two lists count their own nodes.
  int GetNodeCount() const override { return 0; }

 private:
  gxDisplayList* m_staticList;
  gxDisplayList* m_worldSpaceList;
};
