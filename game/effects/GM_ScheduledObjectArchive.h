// The level's scheduled objects, each made by a creation method. Least form: the objects added to it (it
// owns them), found by creation method; made by Startup, freed by Shutdown.
#pragma once
#include "game/effects/GM_ScheduledObject.h"

#include <memory>
#include <vector>

class gmScheduledObjectArchive {
 public:
  // Null before Startup and after Shutdown.
  static gmScheduledObjectArchive* GetInstance() { return s_instance; }
  static void Startup();
  static void Shutdown();

  // Makes an object by `method` and keeps it.
  gmScheduledObject* Create(gmScheduledObject::CreationMethod method);
  // The first object made by `method`, or null.
  gmScheduledObject* FindFirstObject(gmScheduledObject::CreationMethod method) const;

 private:
  std::vector<std::unique_ptr<gmScheduledObject>> m_objects;
  static gmScheduledObjectArchive* s_instance;
};
