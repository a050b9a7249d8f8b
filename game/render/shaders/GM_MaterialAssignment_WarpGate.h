// The warp gate's surface: every node of the model named by "ModelName" shows the picture behind it with a
// reflection texture added, drawn in the screen-effects list. It animates at full speed and reflects fully.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment_Water.h"

class gmMaterialAssignment_WarpGate : public gmMaterialAssignment_Water {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x4C; }
  bool GeneratesDualTextureCoordinates() override { return true; }

  const qorString& GetModelName() const { return m_modelName; }
  gxTexture* GetReflectionTexture() const { return m_reflectionTexture; }

 protected:
  qorString m_modelName;
  gxTexture* m_reflectionTexture = nullptr;
};
