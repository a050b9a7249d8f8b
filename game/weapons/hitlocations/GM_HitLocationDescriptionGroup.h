// The volumes of one hit-location file in the order the helper builds them: the main ("Standard") volume,
// then the container ("SubEntityContainer"), then the body parts, each kind in file order.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/weapons/hitlocations/GM_HitLocationDescription.h"

#include <cstdint>
#include <vector>

class anAnimationActor;
class dbDatabase;

class gmHitLocationDescriptionGroup {
 public:
  // Reads every volume of the database for this actor. A second "Standard" or "SubEntityContainer" object,
  // or bad radii, stops the program with a report naming `file` and the object.
  void Initialise(dbDatabase& database, const anAnimationActor* actor, const qorString& file);

  int GetCount() const { return static_cast<int>(m_descriptions.size()); }
  int GetSubEntityCount() const { return m_subEntityCount; }
  const gmHitLocationDescription& Get(int index) const { return m_descriptions[static_cast<std::size_t>(index)]; }
  // The number of objects in the file, volumes or not.
  int GetObjectCount() const { return m_objectCount; }

 private:
  std::vector<gmHitLocationDescription> m_descriptions;
  std::uint16_t m_objectCount = 0;
  std::int16_t m_subEntityCount = 0;
};
