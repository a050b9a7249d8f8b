// Heat haze: every node of the model named by "ModelName" shows the picture behind it (the first
// downsampled screen), drawn in the screen-effects list. It animates at full speed and reflects fully.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment_Water.h"

class gmMaterialAssignment_HeatHaze : public gmMaterialAssignment_Water {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x4C; }

  const qorString& GetModelName() const { return m_modelName; }

 protected:
  qorString m_modelName;
};
