// Detail textures on the static scene: the mesh elements whose texture is one of the rule's
// "MatchingTextures" (split at ","; the list is turned to upper case and a texture's name must equal an entry
// exactly) are drawn a second time with the rule's "DetailTexture", which fades out with distance up to
// "AlphaFadeEnd" (150 by default). Each rule is one entry of the detail-texture manager; its index goes into
// the upper five bits of the marked elements' user type.
#pragma once
#include "game/render/shaders/GM_MaterialAssignment.h"

#include <set>

class gmMaterialAssignment_DetailTexture : public gmMaterialAssignment {
 public:
  static constexpr unsigned int c_nodeFlag = 0x400000;
  static constexpr unsigned int c_elementAttribute = 0x400000;
  static constexpr float c_defaultFadeEnd = 150.0f;

  static gmMaterialAssignment* CreationMethod();

  // Also fetches the detail texture from the episode's directory, adds it to the static scene's texture group
  // and appends the rule's entry to the detail-texture manager (none: the rule keeps index -1 and marks
  // nothing).
  void GatherParameters(dbObject& object) override;
  // A mesh surface with an element whose texture is in the matching set.
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  // Flags the node and marks each matching element: the detail attribute on, its user type's upper five bits
  // the detail index (its own low three kept).
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode&) override {}

  const std::set<qorString>& GetMatchingTextures() const { return m_matchingTextures; }
  int GetDetailIndex() const { return m_detailIndex; }

 private:
  bool Matches(const gxMeshElement& element) const;

  int m_detailIndex = -1;
  std::set<qorString> m_matchingTextures;
};
