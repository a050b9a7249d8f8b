// The animation library's registry and clock: it knows every actor, prototype and source set that exists,
// updates every actor once a frame, finds prototypes and source sets by name, completes the actors embedded
// in a scene, and passes every load-time problem of the library (version mismatches, unknown type names,
// missing names) to one handler that by default drops it. It also owns the interned node names.
#pragma once
#include "foundation/support/QOR_Profiler.h"
#include "foundation/support/QOR_String.h"

#include <string>
#include <vector>

class anAnimationActor;
class anAnimationPrototype;
class anAnimationSourceSet;
class anNodeName;

class anAnimationManager {
 public:
  class ErrorHandler {
   public:
    virtual ~ErrorHandler() = default;
    virtual void HandleFileError(std::string message) const = 0;
    virtual void DisplayWarning(std::string message) const = 0;
  };

  // Does nothing with either call.
  class DefaultErrorHandler : public ErrorHandler {
   public:
    void HandleFileError(std::string) const override {}
    void DisplayWarning(std::string) const override {}
  };

  // The numbers given to Startup: capacities reserved ahead, not limits.
  struct Data {
    int actorReserve;
    int prototypeReserve;
    int sourceSetReserve;
  };

  static void Startup(int actors, int prototypes, int sourceSets);
  // Forgets every registration (no object is deleted) and frees the interned names.
  static void Shutdown();
  // Every actor whose update is not suspended, in list order.
  static void Update(float dt);

  static void AddActor(anAnimationActor* actor);
  static void AddPrototype(anAnimationPrototype* prototype);
  static void AddSourceSet(anAnimationSourceSet* set);
  // False when the object is not registered; the last object takes the removed one's place.
  static bool RemoveActor(anAnimationActor* actor);
  static bool RemovePrototype(anAnimationPrototype* prototype);
  static bool RemoveSourceSet(anAnimationSourceSet* set);

  // The first in list order whose node name equals the text exactly; null when none.
  static anAnimationPrototype* FindPrototype(const qorString& name);
  static anAnimationSourceSet* FindSourceSet(const qorString& name);
  // Iteration in list order: null after the last and after an object that is not registered.
  static anAnimationPrototype* GetFirstPrototype();
  static anAnimationPrototype* GetNextPrototype(anAnimationPrototype* prototype);
  static anAnimationSourceSet* GetFirstSourceSet();
  static anAnimationSourceSet* GetNextSourceSet(anAnimationSourceSet* set);
  static int GetActorCount() { return static_cast<int>(s_actorList.size()); }
  static anAnimationActor* GetActor(int index) { return s_actorList[static_cast<std::size_t>(index)]; }

  // Completes every embedded actor, in list order.
  static void BuildEmbeddedActors();
  // A new instanced actor of the named prototype (null when there is none) with the named source set
  // registered when it exists. Owned by the caller.
  static anAnimationActor* CreateActorInstance(const qorString& prototypeName, const qorString& sourceSetName);

  // Passes a copy of the message to the handler's HandleFileError.
  static void FileLoadError(const std::string& message);
  // Installs a handler (null restores the default); the handler must outlive its use.
  static void SetErrorHandler(const ErrorHandler* handler);
  static const ErrorHandler* GetErrorHandler();

  // Times the actor update (task 0) against the rest (task 1); reset every 62nd update.
  static qorProfiler actorProfiler;

 private:
  friend class anNodeName;

  static Data* s_data;
  static std::vector<anAnimationActor*> s_actorList;
  static std::vector<anAnimationPrototype*> s_prototypeList;
  static std::vector<anAnimationSourceSet*> s_sourceSetList;
  static std::vector<qorString*> s_nodeNameArray;
  static std::vector<int> s_nodeNameRefCountArray;
  static const ErrorHandler* s_errorHandler;
  static int s_profilerCountdown;
};

extern const anAnimationManager::DefaultErrorHandler defaultErrorHandler;

// The usage report of the animation data; it reports nothing.
class anxAnimationUtil {
 public:
  static void ReportAnimationUsage() {}
};
