// Plain alpha blending on the nodes of the model "ModelName" whose name begins with "NodePrefix" (any, when
// empty), drawn with the creatures' first translucent phase.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_Alpha : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x20040; }

  const qorString& GetModelName() const { return m_modelName; }
  const qorString& GetNodePrefix() const { return m_nodePrefix; }

 protected:
  qorString m_modelName;
  qorString m_nodePrefix;
};
