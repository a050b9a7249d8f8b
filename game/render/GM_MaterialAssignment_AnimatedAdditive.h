// Animated additive blending on the meshes of the model "ModelName" with an element textured "TextureName".
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/GM_MaterialAssignment.h"

class gmMaterialAssignment_AnimatedAdditive : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;

  const qorString& GetModelName() const { return m_modelName; }
  const qorString& GetTextureName() const { return m_textureName; }

 protected:
  qorString m_modelName;
  qorString m_textureName;
};
