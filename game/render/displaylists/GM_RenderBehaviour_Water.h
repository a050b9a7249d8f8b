// Animates a water node: runs its assignment's update just before the node draws and puts the dual-texture
// colour multiplier back to white after.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmMaterialAssignment_Water;

class gmRenderBehaviour_Water : public gxSceneNodeRenderBehaviour {
 public:
  // The assignment is not owned.
  explicit gmRenderBehaviour_Water(gmMaterialAssignment_Water* assignment) : m_assignment(assignment) {}
  ~gmRenderBehaviour_Water() override;

  gxSceneNodeBehaviour* Clone() const override;
  void PreRender() override;
  void PostRender() override;

  gmMaterialAssignment_Water* GetAssignment() const { return m_assignment; }

 private:
  gmMaterialAssignment_Water* m_assignment;
};
