// A level's trigger volumes, loaded from a data-object database, asked whether they contain a point.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/world/GM_TriggerObject.h"

#include <memory>
#include <string>

class gmTriggerObjectDatabase {
 public:
  gmTriggerObjectDatabase() = default;
  gmTriggerObjectDatabase(const gmTriggerObjectDatabase&) = delete;
  gmTriggerObjectDatabase& operator=(const gmTriggerObjectDatabase&) = delete;

  // Replaces the volumes held by one per object of the database `name` (opened with `directory` pushed), in
  // database order. False, holding none, when the database cannot be opened.
  bool Load(const std::string& name, const std::string& directory);
  // True when a volume contains the point. A volume `hint` points to is tested first; the volume found is
  // stored through `hint` (when given), which is left as it is when none is found.
  bool Contains(const mlVector3D& point, const gmTriggerObject** hint) const;

  int GetCount() const { return m_count; }
  const gmTriggerObject& GetObject(int index) const { return m_objects[index]; }

 private:
  std::unique_ptr<gmTriggerObject[]> m_objects;
  int m_count = 0;
};
