// A display list that stores nothing and forwards every entry to another list.
#pragma once
#include "graphics/scene/GX_DisplayList.h"

class gmDisplayList_Proxy : public gxDisplayList {
 public:
  explicit gmDisplayList_Proxy(gxDisplayList* target) : m_target(target) {}

  void Clear() override {}
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override {}
  void Reserve(int) override {}
  void Release() override {}
  // The target's entries are the target's.
  int GetNodeCount() const override { return 0; }

  gxDisplayList* GetTarget() const { return m_target; }

 private:
  gxDisplayList* m_target;
};
