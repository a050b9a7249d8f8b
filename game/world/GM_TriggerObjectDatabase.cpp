/*
 * Loads trigger volumes into one array and searches it in order, trying the caller's last hit
 * first. Load drops the old array before anything can fail, so a hint taken earlier must be
 * cleared before the next Contains.
 */
#include "game/world/GM_TriggerObjectDatabase.h"

#include "files/PK_Directory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Util.h"

bool gmTriggerObjectDatabase::Load(const std::string& name, const std::string& directory) {
  m_objects.reset();
  m_count = 0;
  // The directory comes from the episode's data: one that leaves the data root is not opened.
  pkDirectory& directories = pkDirectory::Instance();
  if (!directories.StaysBelowRoot(directory.c_str()) || !directories.StaysBelowRoot(name.c_str())) return false;
  dbDatabase database;
  directories.Push(directory.c_str());
  const bool loaded = dbUtil::LoadDatabase(&database, name.c_str(), false, false);
  // Popped before the result is looked at, so a failed load also leaves the directory stack as it
  // was.
  directories.Pop();
  if (!loaded) return false;
  const int count = database.GetNumObjects();
  if (count > 0) m_objects = std::make_unique<gmTriggerObject[]>(count);
  // The bound on m_count keeps the walk inside the array, which was sized from the database's own
  // count.
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr && m_count < count;
       object = database.GetNextObjectNI(object)) {
    m_objects[m_count++] = gmTriggerObject(object);
  }
  return true;
}

bool gmTriggerObjectDatabase::Contains(const mlVector3D& point, const gmTriggerObject** hint) const {
  const gmTriggerObject* first = hint != nullptr ? *hint : nullptr;
  if (first != nullptr && first->Contains(point)) return true;
  for (int i = 0; i < m_count; ++i) {
    const gmTriggerObject* object = &m_objects[i];
    // The hinted volume has already failed its test above, so it is skipped.
    if (object == first || !object->Contains(point)) continue;
    if (hint != nullptr) *hint = object;
    return true;
  }
  return false;
}
