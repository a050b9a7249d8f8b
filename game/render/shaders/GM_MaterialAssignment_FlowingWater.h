// Flowing water: ocean water whose flow vector is scaled by its speed, drawn with the flowing-water shader,
// in the later translucent list when "RenderLater" is set.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment_OceanWater.h"

class gmMaterialAssignment_FlowingWater : public gmMaterialAssignment_OceanWater {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  void AssignShaders(gxSceneNode& node) override;

  bool GetRenderLater() const { return m_renderLater; }

 protected:
  bool m_renderLater = false;
};
