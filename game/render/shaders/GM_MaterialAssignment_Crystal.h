// Crystal on the level nodes whose name begins with "NodePrefix" (none when empty): the picture behind the
// node (the first downsampled screen) bent by "Refraction", its own texture highlighted over it, drawn in
// the screen-effects list. The ice shader reads refraction, ambient and diffuse from the diffuse colour.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_Crystal : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x44; }
  bool GeneratesDualTextureCoordinates() override { return true; }

  const qorString& GetNodePrefix() const { return m_nodePrefix; }
  float GetRefraction() const { return m_refraction; }
  float GetDiffuse() const { return m_diffuse; }
  float GetAmbient() const { return m_ambient; }

 protected:
  qorString m_nodePrefix;
  float m_refraction = -1.0f;
  float m_diffuse = 0.5f;
  float m_ambient = 1.0f;
};
