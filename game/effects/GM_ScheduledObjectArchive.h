// The level's scheduled objects, each made by a creation method. Least form: the objects added to it (it
// owns them), found by creation method; made by Startup, freed by Shutdown. At level start the distribution
// table makes the level's own: the snow footprints only in the episodes with snow, the vehicle's snow treads in
// every level, and the impact marks of dirt, rock and metal in every level.
#pragma once
#include "game/effects/GM_ScheduledObject.h"

#include <memory>
#include <vector>

class gmScheduledObjectArchive {
 public:
  // Null before Startup and after Shutdown.
  static gmScheduledObjectArchive* GetInstance() { return s_instance; }
  // An empty archive.
  static void Startup();
  // The level's archive: Startup, then one object for each row of the distribution table whose episode rule
  // takes `episode`, in table order.
  static void StartupForLevel(int episode);
  static void Shutdown();

  // The creation methods of the distribution table's rows that `episode` keeps, in table order.
  static std::vector<gmScheduledObject::CreationMethod> Distribution(int episode);

  // Makes an object by `method` and keeps it.
  gmScheduledObject* Create(gmScheduledObject::CreationMethod method);
  // The first object made by `method`, or null.
  gmScheduledObject* FindFirstObject(gmScheduledObject::CreationMethod method) const;

  // Every object in the order made: advanced by the frame's time step, drawn into the view being rendered.
  void Update(float timeStep);
  void Render();
  static void RenderInstance() {
    if (s_instance != nullptr) s_instance->Render();
  }

 private:
  std::vector<std::unique_ptr<gmScheduledObject>> m_objects;
  static gmScheduledObjectArchive* s_instance;
};
