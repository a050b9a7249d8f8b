// The makers of streamlined incidental objects by the class name the level database gives, from start-up to
// shutdown.
#pragma once
#include <map>
#include <string>

class dbObject;
class gmIncidentalObjectStreamlined;
class gmIncidentalScene;

class gmIncidentalObjectFactory {
 public:
  using Maker = gmIncidentalObjectStreamlined* (*)(dbObject* object, gmIncidentalScene& scene);

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_makers != nullptr; }
  // Replaces an earlier maker of the name.
  static void RegisterClass(const std::string& name, Maker maker);
  // Null for a name without a maker, or outside start-up and shutdown.
  static gmIncidentalObjectStreamlined* CreateInstance(const std::string& name, dbObject* object,
                                                       gmIncidentalScene& scene);

 private:
  static std::map<std::string, Maker>* s_makers;
};
