// Ocean water: the water harmonics, a reflection texture added over the surface's own, and the surface's
// texture scrolled along the flow direction.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment_Water.h"

class gmMaterialAssignment_OceanWater : public gmMaterialAssignment_Water {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x48; }
  bool GeneratesDualTextureCoordinates() override { return true; }
  // The water update, then the texture offset: the flow vector times the time within one flow period.
  void Update() override;

  gxTexture* GetReflectionTexture() const { return m_reflectionTexture; }
  const mlVector2D& GetFlowDirection() const { return m_flowDirection; }
  float GetFlowSpeed() const { return m_flowSpeed; }

 protected:
  // The flow keys and the reflection texture.
  void GatherFlow(dbObject& object);

  gxTexture* m_reflectionTexture = nullptr;
  mlVector2D m_flowDirection{0.0f, -1.0f};
  float m_flowSpeed = 0.1f;
};
