// The material assignment rules of one model family: the rule kinds it knows by type name, the rules read
// from its database, and their application to a model's scene tree (material properties, then shaders).
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/render/shaders/GM_MaterialAssignment.h"

#include <map>
#include <vector>

class gmPrototypeSet;
class gxSceneNode;

class gmMaterialAssignmentArchive {
 public:
  // Vertex attributes every mesh surface gets: 0x20000 always, 0x10000 only when a rule asks for it.
  static constexpr unsigned int c_vertexAttributesAlways = 0x20000;
  static constexpr unsigned int c_vertexAttributesOnRequest = 0x10000;
  // The mesh element attribute of elements whose rule generates dual texture coordinates.
  static constexpr unsigned int c_dualTextureElementAttribute = 0x80;

  gmMaterialAssignmentArchive() { m_rules.reserve(32); }
  ~gmMaterialAssignmentArchive();
  gmMaterialAssignmentArchive(const gmMaterialAssignmentArchive&) = delete;
  gmMaterialAssignmentArchive& operator=(const gmMaterialAssignmentArchive&) = delete;

  void Register(const qorString& typeName, gmMaterialAssignmentCreationMethod method);
  // Appends a rule for every object of the database whose type is registered, in database order; a
  // database that does not load leaves the archive without rules.
  void ReadDatabase(const qorString& name);

  void AssignMaterialProperties(gxSceneNode& node, const qorString& modelName);
  void AssignMaterialProperties(gmPrototypeSet& set, const qorString& modelName);
  void ApplyMaterialShaders(gxSceneNode& node, const qorString& modelName);
  void ApplyMaterialShaders(gmPrototypeSet& set, const qorString& modelName);

  int GetRuleCount() const { return static_cast<int>(m_rules.size()); }
  gmMaterialAssignment* GetRule(int index) const { return m_rules[static_cast<std::size_t>(index)]; }
  bool IsRegistered(const qorString& typeName) const { return m_creationMethods.count(typeName) != 0; }

 private:
  std::map<qorString, gmMaterialAssignmentCreationMethod> m_creationMethods;
  std::vector<gmMaterialAssignment*> m_rules;
};

// Register the kinds of each archive and read its database.
void gmInitialiseMaterialAssignmentArchiveForStaticScene(gmMaterialAssignmentArchive& archive);
void gmInitialiseMaterialAssignmentArchiveForCreatures(gmMaterialAssignmentArchive& archive);
void gmInitialiseMaterialAssignmentArchiveForEffects(gmMaterialAssignmentArchive& archive);
// "/" + the episode's directory + "Materials/StaticSceneMaterialAssignment".
qorString gmGetDatabaseFilename_StaticSceneMaterialAssignment();
qorString gmGetDatabaseFilename_CreatureMaterialAssignment();
qorString gmGetDatabaseFilename_EffectsMaterialAssignment();
