// Heat haze: every node of the model named by "ModelName".
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/GM_MaterialAssignment_Water.h"

class gmMaterialAssignment_HeatHaze : public gmMaterialAssignment_Water {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;

  const qorString& GetModelName() const { return m_modelName; }
  unsigned int GetWord(int index) const { return m_words[index]; }

 protected:
  qorString m_modelName;
  unsigned int m_words[3] = {0, 0, 0};
};
