/*
 * Keeps the global lists of actors, prototypes and source sets and drives the per-frame update of
 * the actors. All state is static: the Add and Remove calls edit the lists, the Find and Next
 * calls scan them linearly, and Update walks the actor list while timing it with the shared
 * profiler. Startup also starts the library's source, stream and channel classes, and Shutdown
 * drops the lists and frees the node names. Load errors go through a handler pointer that is never
 * null.
 */
#include "animation/AN_AnimationManager.h"

#include "animation/ANX_AnimationSound.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationAimAtNode.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationIK.h"
#include "animation/AN_AnimationNodeConstraint.h"
#include "animation/AN_AnimationProcedural.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationScript.h"
#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_AnimationStream.h"
#include "animation/AN_EraseFromVector.h"

namespace {

// Only tasks 0 and 1 are switched to in Update.
constexpr int kActorProfilerTasks = 4;
constexpr int kTaskActorUpdate = 0;
constexpr int kTaskOther = 1;
// Updates between profiler resets, less two: the countdown runs from 60 through -1.
constexpr int kProfilerResetCountdown = 60;

// Two equal names resolve to the one nearer the front, and a removal can change which that is.
// With X, B1, B2 in the list, where B1 and B2 share a name, removing X moves B2 to the front and
// it is found from then on.
template <class T>
T* anManager_FindByName(const std::vector<T*>& list, const qorString& name) {
  for (T* object : list) {
    if (name == object->GetName()) return object;
  }
  return nullptr;
}

// Searches for the object's position on every call, so a full walk costs quadratic time. Removing
// objects during a walk can skip others: from a, b, c, fetching b and then removing a leaves c, b,
// and the walk ends after b without visiting c.
template <class T>
T* anManager_Next(const std::vector<T*>& list, T* object) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == object) return i + 1 < list.size() ? list[i + 1] : nullptr;
  }
  return nullptr;
}

// Swapping with an empty temporary gives the storage back, whereas clear() would keep the capacity
// allocated.
template <class T>
void anManager_Release(std::vector<T>& list) {
  std::vector<T>().swap(list);
}

}  // namespace

const anAnimationManager::DefaultErrorHandler defaultErrorHandler;
// Starts at the default handler, so errors can be passed on before anyone installs a handler.
const anAnimationManager::ErrorHandler* anAnimationManager::s_errorHandler = &defaultErrorHandler;
anAnimationManager::Data* anAnimationManager::s_data = nullptr;
std::vector<anAnimationActor*> anAnimationManager::s_actorList;
std::vector<anAnimationPrototype*> anAnimationManager::s_prototypeList;
std::vector<anAnimationSourceSet*> anAnimationManager::s_sourceSetList;
std::vector<qorString*> anAnimationManager::s_nodeNameArray;
std::vector<int> anAnimationManager::s_nodeNameRefCountArray;
qorProfiler anAnimationManager::actorProfiler(kActorProfilerTasks);
int anAnimationManager::s_profilerCountdown = kProfilerResetCountdown;

// A repeated call replaces the Data record and restarts the countdown but leaves the registered
// objects in their lists. The other classes' Startup functions run again as well.
void anAnimationManager::Startup(int actors, int prototypes, int sourceSets) {
  delete s_data;
  s_data = new Data{actors, prototypes, sourceSets};
  s_profilerCountdown = kProfilerResetCountdown;
  anAnimationSource::Startup();
  // The stream classes and the channel registry: a program that starts the library reads both.
  anAnimationStream::Startup();
  anAnimationChannel::Startup();
  // The rule-driven source classes.
  anAnimationProcedural::Startup();
  anAnimationScript::Startup();
  anAnimationIK::Startup();
  anAnimationNodeConstraint::Startup();
  anAnimationAimAtNode::Startup();
  anxAnimationSoundSource::Startup();
  // The tests also keep negative numbers out: cast to std::size_t, -1 would become a huge capacity
  // and reserve would throw.
  if (actors > 0) s_actorList.reserve(static_cast<std::size_t>(actors));
  if (prototypes > 0) s_prototypeList.reserve(static_cast<std::size_t>(prototypes));
  if (sourceSets > 0) s_sourceSetList.reserve(static_cast<std::size_t>(sourceSets));
}

void anAnimationManager::Shutdown() {
  anManager_Release(s_actorList);
  anManager_Release(s_prototypeList);
  anManager_Release(s_sourceSetList);
  // The names are owned through these pointers, so they are deleted before the array that holds
  // them is released.
  for (qorString* name : s_nodeNameArray) delete name;
  anManager_Release(s_nodeNameArray);
  anManager_Release(s_nodeNameRefCountArray);
  delete s_data;
  s_data = nullptr;
}

void anAnimationManager::Update(float dt) {
  actorProfiler.StartSamplingPeriod();
  actorProfiler.SwitchToTask(kTaskActorUpdate);
  // An actor's update may make or destroy actors: the list is read by index each time.
  for (std::size_t i = 0; i < s_actorList.size(); ++i) {
    // The size is read on each pass, so an actor appended to the list during this loop is updated
    // in the same frame.
    anAnimationActor* actor = s_actorList[i];
    if (!actor->IsUpdateSuspended()) actor->UpdateAnimation(dt);
  }
  // Time from here until the next Update counts as the other task.
  actorProfiler.SwitchToTask(kTaskOther);
  // The test sees the value before the decrement: updates 1 to 61 see 60 down to 0, and the 62nd
  // sees -1 and resets. The reload then replaces the -2 left by the decrement.
  if (s_profilerCountdown-- < 0) {
    s_profilerCountdown = kProfilerResetCountdown;
    actorProfiler.Reset();
  }
}

// Appends without looking for duplicates, as do the two methods below. An actor added twice would
// be updated twice per frame, so register each object once.
void anAnimationManager::AddActor(anAnimationActor* actor) {
  s_actorList.push_back(actor);
}

void anAnimationManager::AddPrototype(anAnimationPrototype* prototype) {
  s_prototypeList.push_back(prototype);
}

void anAnimationManager::AddSourceSet(anAnimationSourceSet* set) {
  s_sourceSetList.push_back(set);
}

bool anAnimationManager::RemoveActor(anAnimationActor* actor) {
  return anEraseFromVector(s_actorList, actor);
}

bool anAnimationManager::RemovePrototype(anAnimationPrototype* prototype) {
  return anEraseFromVector(s_prototypeList, prototype);
}

bool anAnimationManager::RemoveSourceSet(anAnimationSourceSet* set) {
  return anEraseFromVector(s_sourceSetList, set);
}

anAnimationPrototype* anAnimationManager::FindPrototype(const qorString& name) {
  return anManager_FindByName(s_prototypeList, name);
}

anAnimationSourceSet* anAnimationManager::FindSourceSet(const qorString& name) {
  return anManager_FindByName(s_sourceSetList, name);
}

anAnimationPrototype* anAnimationManager::GetFirstPrototype() {
  return s_prototypeList.empty() ? nullptr : s_prototypeList.front();
}

anAnimationPrototype* anAnimationManager::GetNextPrototype(anAnimationPrototype* prototype) {
  return anManager_Next(s_prototypeList, prototype);
}

anAnimationSourceSet* anAnimationManager::GetFirstSourceSet() {
  return s_sourceSetList.empty() ? nullptr : s_sourceSetList.front();
}

anAnimationSourceSet* anAnimationManager::GetNextSourceSet(anAnimationSourceSet* set) {
  return anManager_Next(s_sourceSetList, set);
}

void anAnimationManager::BuildEmbeddedActors() {
  // Building makes no actors, but a substitute prototype joins the prototype list: index the actor list.
  for (std::size_t i = 0; i < s_actorList.size(); ++i) s_actorList[i]->BuildEmbedded();
}

anAnimationActor* anAnimationManager::CreateActorInstance(const qorString& prototypeName,
                                                          const qorString& sourceSetName) {
  // The prototype is looked up before anything is allocated, so a failed call leaves nothing to
  // free.
  anAnimationPrototype* prototype = FindPrototype(prototypeName);
  if (prototype == nullptr) return nullptr;
  auto* actor = new anAnimationActor(prototype, true);
  if (anAnimationSourceSet* set = FindSourceSet(sourceSetName)) actor->RegisterAnimation(set);
  return actor;
}

void anAnimationManager::FileLoadError(const std::string& message) {
  s_errorHandler->HandleFileError(message);
}

void anAnimationManager::SetErrorHandler(const ErrorHandler* handler) {
  // Mapping null to the default is what lets FileLoadError call through the pointer without a
  // test.
  s_errorHandler = handler != nullptr ? handler : &defaultErrorHandler;
}

const anAnimationManager::ErrorHandler* anAnimationManager::GetErrorHandler() {
  return s_errorHandler;
}
