// One rendering pass of a GBSP tree over its listed polygons, with the surface state it keeps between them.
// The default pass is always on and does nothing before or after drawing.
#pragma once
#include "graphics/scene/GX_GBSPCurrentState.h"

class gxxGBSPTree;

class gxxGBSPRenderPassBehaviour {
 public:
  gxxGBSPRenderPassBehaviour() = default;
  virtual ~gxxGBSPRenderPassBehaviour();
  gxxGBSPRenderPassBehaviour(const gxxGBSPRenderPassBehaviour&) = delete;
  gxxGBSPRenderPassBehaviour& operator=(const gxxGBSPRenderPassBehaviour&) = delete;

  virtual bool IsEnabled() { return true; }
  virtual void BeginPass() {}
  virtual void EndPass() {}
  virtual void Attach(gxxGBSPTree* tree) { m_tree = tree; }

  gxxGBSPCurrentState& GetCurrentState() { return m_currentState; }
  gxxGBSPTree* GetTree() const { return m_tree; }

 private:
  gxxGBSPCurrentState m_currentState;
  gxxGBSPTree* m_tree = nullptr;
};
