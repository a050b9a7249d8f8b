/*
 * Keeps the loaded groups in one list and looks them up by a name derived from the prototype's.
 * FindDescription searches the list first and reads the file only on a miss, so a group is loaded
 * once and then shared. The list owns its groups until Shutdown, while a group deleted earlier
 * takes itself out through Remove.
 */
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"

#include "animation/AN_AnimationPrototype.h"
#include "files/PK_Directory.h"
#include "files/data/DB_Database.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroup.h"
#include "game/flow/UT_Gather.h"

#include <algorithm>
#include <memory>
#include <string>

gmPrototypeLODDescriptionGroupDatabase* gmPrototypeLODDescriptionGroupDatabase::s_instance = nullptr;

void gmPrototypeLODDescriptionGroupDatabase::Startup() {
  if (s_instance == nullptr) s_instance = new gmPrototypeLODDescriptionGroupDatabase;
}

void gmPrototypeLODDescriptionGroupDatabase::Shutdown() {
  if (s_instance == nullptr) return;
  gmPrototypeLODDescriptionGroupDatabase* database = s_instance;
  std::vector<gmPrototypeLODDescriptionGroup*> groups;
  // Each group's destructor calls Remove on this database; emptying the list first keeps those
  // calls from erasing entries of the vector being walked.
  groups.swap(database->m_groups);
  for (gmPrototypeLODDescriptionGroup* group : groups) delete group;
  s_instance = nullptr;
  delete database;
}

qorString gmPrototypeLODDescriptionGroupDatabase::DeriveName(const anAnimationPrototype* prototype) {
  const std::string name = prototype != nullptr ? prototype->GetName() : "";
  // The prefix is cut by length, not compared: "PrototypeWalker" gives "LodDescriptionWalker", and
  // a name of 9 characters or fewer gives just "LodDescription".
  const std::string rest = name.size() > static_cast<std::size_t>(c_prototypePrefixLength)
                               ? name.substr(static_cast<std::size_t>(c_prototypePrefixLength))
                               : std::string();
  return qorString((std::string(c_filePrefix) + rest).c_str());
}

void gmPrototypeLODDescriptionGroupDatabase::Remove(const gmPrototypeLODDescriptionGroup* group) {
  // Matches the pointer, not the name, and does not delete the group.
  auto it = std::find(m_groups.begin(), m_groups.end(), group);
  if (it != m_groups.end()) m_groups.erase(it);
}

gmPrototypeLODDescriptionGroup* gmPrototypeLODDescriptionGroupDatabase::Find(const qorString& name) const {
  for (gmPrototypeLODDescriptionGroup* group : m_groups)
    if (group->GetName() == name) return group;
  return nullptr;
}

gmPrototypeLODDescriptionGroup* gmPrototypeLODDescriptionGroupDatabase::FindDescription(
    anAnimationPrototype* prototype) {
  const qorString name = DeriveName(prototype);
  if (gmPrototypeLODDescriptionGroup* group = Find(name)) return group;
  dbDatabase database;
  pkDirectory::Instance().Push(c_directory);
  const bool loaded = utLoadDatabase(&database, name, false, false);
  // Popped before the result is tested, so a failed load leaves the directory stack balanced too.
  pkDirectory::Instance().Pop();
  // A miss is not remembered: the next call for this prototype tries the file again.
  if (!loaded) return nullptr;
  const qorString file = qorString(c_directory) + name;
  auto group = std::make_unique<gmPrototypeLODDescriptionGroup>(qorString());
  // If reading fails, the unique_ptr deletes the group, whose destructor also takes it off the
  // list.
  Add(group.get());
  if (!group->ReadData(&database, file)) return nullptr;
  // A group is found again by the name it read: any other name would load the file for every actor.
  if (group->GetName() != name)
    qorFatalBadData(file.c_str(), 0,
                    ("\"Name\" is \"" + std::string(group->GetName().c_str()) + "\", not \"" + name.c_str() + "\"").c_str());
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmPrototypeLODDescriptionGroupDatabase: \"%s\" read, %d levels\n", name.c_str(), group->GetDescriptionCount()));
  return group.release();
}
