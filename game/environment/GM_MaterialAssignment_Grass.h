// Grass on the level's ground: the rule names ground textures ("MatchingTextures", split at "," and turned to
// upper case; a texture's name must equal an entry exactly), the grass sprite ("SpriteTexture") and one grass
// type's parameters. Gathering registers the type with the ecosystem manager; the static scene's nodes that
// carry the grass attribute (0x80000) get the type in the low bits of the user type of their grass-cover
// elements (0x40000) whose texture matches, which the static-scene lists draw grass over.
#pragma once
#include "game/environment/GM_GrassParameters.h"
#include "game/render/shaders/GM_MaterialAssignment.h"

#include <set>

class gmMaterialAssignment_Grass : public gmMaterialAssignment {
 public:
  static constexpr unsigned int c_grassAttribute = 0x80000;
  static constexpr unsigned int c_grassCoverElementAttribute = 0x40000;

  static gmMaterialAssignment* CreationMethod();

  // Nothing without an ecosystem manager; a density of 0 or less registers no type and matches nothing.
  void GatherParameters(dbObject& object) override;
  // The node's grass attribute; the name is not looked at.
  bool Suits(const gxSceneNode& node, const qorString& modelName) override;
  void AssignProperties(gxSceneNode& node) override;
  void AssignShaders(gxSceneNode& node) override;

  int GetGrassType() const { return m_grassType; }
  const std::set<qorString>& GetMatchingTextures() const { return m_matchingTextures; }

 private:
  int m_grassType = -1;
  std::set<qorString> m_matchingTextures;
};
