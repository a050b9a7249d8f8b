// The level-of-detail descriptions of every animation prototype, each group loaded on first use from
// "\Animation\LodDescriptions\" under "LodDescription" + the prototype's name less "Prototype".
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class anAnimationPrototype;
class gmPrototypeLODDescriptionGroup;

class gmPrototypeLODDescriptionGroupDatabase {
 public:
  static constexpr const char* c_directory = "\\Animation\\LodDescriptions\\";
  static constexpr const char* c_filePrefix = "LodDescription";
  // Characters of the prototype's name that the file name leaves out ("Prototype").
  static constexpr int c_prototypePrefixLength = 9;

  static void Startup();
  // Deletes every group and the database.
  static void Shutdown();
  static gmPrototypeLODDescriptionGroupDatabase* GetInstance() { return s_instance; }

  // The prototype's group, loaded on first use; null when it has no file.
  gmPrototypeLODDescriptionGroup* FindDescription(anAnimationPrototype* prototype);
  // "LodDescription" + the prototype's name less its first 9 characters.
  static qorString DeriveName(const anAnimationPrototype* prototype);

  void Add(gmPrototypeLODDescriptionGroup* group) { m_groups.push_back(group); }
  // Drops the first group of the name (called by a group's destructor).
  void Remove(const gmPrototypeLODDescriptionGroup* group);
  gmPrototypeLODDescriptionGroup* Find(const qorString& name) const;
  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }

  static gmPrototypeLODDescriptionGroupDatabase* s_instance;

 private:
  std::vector<gmPrototypeLODDescriptionGroup*> m_groups;
};
