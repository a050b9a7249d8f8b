// The levels of detail of one animation prototype, most detailed first, and the distances over which its
// detail falls off; read from the prototype's LOD description database.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/flow/lod/GM_PrototypeLODDescription.h"

class anAnimationPrototype;
class dbDatabase;

class gmPrototypeLODDescriptionGroup {
 public:
  // The level counts a group may hold.
  static constexpr int c_maxLevels = 5;

  // Start and finish -1.0, no levels, the name given.
  explicit gmPrototypeLODDescriptionGroup(const qorString& name = qorString());
  // Leaves the database and frees its levels.
  virtual ~gmPrototypeLODDescriptionGroup();
  gmPrototypeLODDescriptionGroup(const gmPrototypeLODDescriptionGroup&) = delete;
  gmPrototypeLODDescriptionGroup& operator=(const gmPrototypeLODDescriptionGroup&) = delete;

  // Reads the group from the database's first "LODDescriptionGroup"; `file` names it in the debug line of a
  // fatal stop on bad data. True when read.
  bool ReadData(dbDatabase* database, const qorString& file = qorString("<memory>"));
  // The description of a level; a level outside 0 to count - 1 is fatal, naming the group and the level.
  const gmPrototypeLODDescription& GetDescription(int level) const;
  // A one-level group computed from the prototype's tree, added to the database.
  static gmPrototypeLODDescriptionGroup* CreateLODDescriptionGroupDummy(anAnimationPrototype* prototype);

  float GetStartDistance() const { return m_startDistance; }
  float GetFinishDistance() const { return m_finishDistance; }
  int GetDescriptionCount() const { return m_descriptionCount; }
  const qorString& GetName() const { return m_name; }
  // Replaces the levels (tests and the dummy group).
  void SetDescriptions(const gmPrototypeLODDescription* descriptions, int count, float start, float finish);

 private:
  float m_startDistance = -1.0f;
  float m_finishDistance = -1.0f;
  int m_descriptionCount = 0;
  gmPrototypeLODDescription* m_descriptions = nullptr;
  qorString m_name;
};
