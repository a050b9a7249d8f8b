// Detail textures on the static scene's mesh surfaces whose elements carry one of the textures the rule's
// "MatchingTextures" names (separated by spaces, commas or semicolons; letter case ignored).
// Stand-in: its material properties and shaders change nothing yet.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

#include <vector>

class gmMaterialAssignment_DetailTexture : public gmMaterialAssignment {
 public:
  static gmMaterialAssignment* CreationMethod();

  void GatherParameters(dbObject& object) override;
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;

  const std::vector<qorString>& GetMatchingTextures() const { return m_matchingTextures; }

 private:
  std::vector<qorString> m_matchingTextures;
};
