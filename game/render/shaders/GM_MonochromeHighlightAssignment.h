// Monochrome specular lighting on every node of the model "ModelName" (of every creature model when empty).
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMonochromeHighlightAssignment : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x20044; }

  const qorString& GetModelName() const { return m_modelName; }

 protected:
  qorString m_modelName;
};
