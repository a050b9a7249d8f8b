// One-colour highlights on every node of the model named exactly "ModelName".
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/GM_MaterialAssignment.h"

class gmMonochromeHighlightAssignment : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;

  const qorString& GetModelName() const { return m_modelName; }

 protected:
  qorString m_modelName;
};
