// The shield's membrane, the wobbling energy-shield look: every mesh whose name begins with the rule's
// "NodePrefix" (letter case ignored; an empty prefix suits nothing) is drawn in display list 23 with the
// effects group's block of the rule's "ShaderName" ("gmShader_Membrane" by default).
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_Shield : public gmMaterialAssignment {
 public:
  static constexpr int c_displayList = 23;
  // The vertex attributes the membrane shader needs in the mesh.
  static constexpr unsigned int c_vertexAttributes = 0x20044;

  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode&) override {}
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return c_vertexAttributes; }

  const qorString& GetNodePrefix() const { return m_nodePrefix; }
  const qorString& GetShaderName() const { return m_shaderName; }

 private:
  qorString m_nodePrefix;
  qorString m_shaderName;
};
