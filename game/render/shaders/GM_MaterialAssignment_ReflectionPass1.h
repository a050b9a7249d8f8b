// The first reflection pass: the current episode's reflection map drawn first on the reflective parts of a
// creature model ("ModelName", every model when empty), the part's own texture added over it.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

class gmMaterialAssignment_ReflectionPass1 : public gmMaterialAssignment {
 public:
  static constexpr unsigned int c_reflectiveElementAttribute = 0x10000;

  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;
  unsigned int RequiredVertexAttributes() override { return 0x20044; }
  bool GeneratesDualTextureCoordinates() override { return true; }
  bool SuitsElement(gxMeshElement& element) override;

  // The episode's map "reflections//NAME", else "reflections//amazon1" (null when neither can be made).
  static gxTexture* LoadReflectionMap();
  // The map name of an episode.
  static const char* GetReflectionMapName(int episode);

  const qorString& GetModelName() const { return m_modelName; }
  bool GetCheckSpecular() const { return m_checkSpecular; }
  gxTexture* GetReflectionMap() const { return m_reflectionMap; }

 protected:
  qorString m_modelName;
  bool m_checkSpecular = true;
  gxTexture* m_reflectionMap = nullptr;
};
