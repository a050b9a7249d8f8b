// The shield effect on the nodes whose name begins with the rule's "NodePrefix" (not empty; letter case
// ignored), whatever the model.
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"
#include "game/render/GM_WaterHarmonic.h"

class gmMaterialAssignment_Shield : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;

  const qorString& GetNodePrefix() const { return m_nodePrefix; }
  const gmWaterHarmonic& GetHarmonic(int index) const { return m_harmonics[index]; }

 private:
  qorString m_nodePrefix;
  qorString m_textureName;
  gmWaterHarmonic m_harmonics[2];
};
