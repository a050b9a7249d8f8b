// Animated additive drawing: the meshes of the model "ModelName" with an element textured "TextureName"
// draw additively (every element of such a mesh) through the texture-transform shader, in the creatures'
// last translucent phase.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_AnimatedAdditive : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x48; }

  const qorString& GetModelName() const { return m_modelName; }
  const qorString& GetTextureName() const { return m_textureName; }

 protected:
  qorString m_modelName;
  qorString m_textureName;
};
