// Chrome on the parts of the model "ModelName" (nodes beginning with "NodePrefix", any when empty) that the
// model marks with the specular colour green 1 and alpha, red and blue 0.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_Chrome : public gmMaterialAssignment {
 public:
  static constexpr unsigned int c_chromeElementAttribute = 0x100000;

  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x20044; }
  bool SuitsElement(gxMeshElement& element) override;

  const qorString& GetModelName() const { return m_modelName; }
  const qorString& GetNodePrefix() const { return m_nodePrefix; }
  gxTexture* GetTexture() const { return m_texture; }

 protected:
  qorString m_modelName;
  qorString m_nodePrefix;
  gxTexture* m_texture = nullptr;
};
