// Glass on the level nodes whose name begins with "NodePrefix" (none when empty): the texture added over
// the scene, drawn in the sorted translucent list by the glass shader, which reads "Ambient" and "Diffuse"
// from the diffuse colour's green and blue.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_Glass : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x44; }
  bool GeneratesDualTextureCoordinates() override { return true; }

  const qorString& GetNodePrefix() const { return m_nodePrefix; }
  float GetDiffuse() const { return m_diffuse; }
  float GetAmbient() const { return m_ambient; }

 protected:
  qorString m_nodePrefix;
  float m_diffuse = 0.5f;
  float m_ambient = 1.0f;
};
