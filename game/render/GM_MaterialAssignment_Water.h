// The water rules' base: a mesh surface whose name begins with the rule's "NodePrefix" (any, when empty).
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/GM_MaterialAssignment.h"

class gmMaterialAssignment_Water : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;

  const qorString& GetNodePrefix() const { return m_nodePrefix; }

 protected:
  qorString m_nodePrefix;
};
