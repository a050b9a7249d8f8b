// A lift: its platform ("Platform_NULL") rides along the prototype's first animation between "Levels" + 1
// evenly spaced stops. The player robot calls it one stop further (turning at the ends) by the context button
// near its switch node; the level's events "<prototype>_<identifier>_level<k>" send it to stop k, queued while
// it moves. Moving, it carries a moving collision object with the platform, plays its sound, fires its up,
// down and door events, drives its switch effects and keeps its shaft's portals open; standing at stop k it
// closes that stop's portal only.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/player/GM_MorphonContextMessage.h"
#include "game/world/GM_IncidentalSwitchMesh.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_SoundList.h"

#include <memory>
#include <vector>

class anAnimationController;
class gmDataDrivenEffectInstance;
class plCollisionSceneDynamic_Object;

class gmIncidentalObjectLift : public gmIncidentalObjectStreamlined, public gmDDE_MeshDataSource {
 public:
  enum State : int { State_Idle = 0, State_Moving = 1 };
  static constexpr float c_playbackRate = 0.1f;
  static constexpr int c_contextCommand = 61;
  // An arrival: the animation time within this of the stop's.
  static constexpr float c_arrivalTolerance = 0.005f;
  // A stop sound needs this many updates since the lift sound started.
  static constexpr int c_stopSoundUpdates = 3;
  // The stem flag of a looping sound.
  static constexpr int c_loopingStem = 8;
  static constexpr int c_switchNodes = 8;
  static constexpr const char* c_platformNode = "Platform_NULL";

  gmIncidentalObjectLift(dbObject& object, gmIncidentalScene& scene);
  ~gmIncidentalObjectLift() override;

  void Initialise(dbObject& object) override;
  void Update(float dt) override;
  // Back to the start stop, the animation placed and paused there; the state and a queued request stay.
  void Reset() override;
  void PreCull() override { mesh.PreCull(); }
  gmDDE_MeshData* GetMeshData(gmDDE_MeshProxy*) override { return &mesh.meshData; }

  virtual void PlayLiftSound();
  virtual void UpdateLiftSound() {}
  virtual void StopLiftSound();

  // The prompt's button: one stop on, only while idle.
  void ContextCallback(gmMorphonCreature* creature);
  // A level event: the stop is the whole number that ends the event's name.
  void CallLiftCallBack(gmEvent* event);
  // The stop an event name ends in ("…_level10" is 10); -1 when it ends in no digit.
  static int StopFromEventName(const char* name);
  // Animation time of a stop.
  float StopTime(int level) const;
  // The stop whose portal is closed now: the target while idle, none (-1) while moving.
  int ClosedPortalLevel() const { return liftState == State_Idle ? targetLevel : -1; }

  gmSoundID liftSound = gmSoundID_None;
  gmSoundID stopSound = gmSoundID_None;
  unsigned int loopingVoice = 0;
  int updatesSinceSound = 0;
  // Top level + 1 entries, or empty (no portals).
  std::vector<gxPortal*> levelPortals;
  anAnimationController* controller = nullptr;
  plCollisionSceneDynamic_Object* platformCollision = nullptr;
  gxSceneNode* platformNode = nullptr;
  gxSceneNode* switchNode = nullptr;
  float switchRadiusSquared = 16.0f;
  int topLevel = 1;
  int liftState = State_Idle;
  int targetLevel = 0;
  int startLevel = 0;
  bool requestQueued = false;
  int queuedLevel = -1;
  bool useOnce = false;
  int useCount = 0;
  gmEvent* upEvent = nullptr;
  gmEvent* downEvent = nullptr;
  std::vector<gmEvent*> upEventsPerLevel;
  std::vector<gmEvent*> downEventsPerLevel;
  int timesToTriggerEvents = -1;
  bool broken = false;
  float doorOpenFraction = -1.0f;
  gmEvent* doorOpenEvent = nullptr;
  gmEvent* doorCloseEvent = nullptr;
  bool doorsOpen = false;
  gmEvent* firstUpEvent = nullptr;
  gmIncidentalSwitchMesh::EffectBlock switchEffectBlock;
  gmIncidentalSwitchMesh::EffectBlock brokenEffectBlock;
  gmDataDrivenEffectInstance* switchEffect = nullptr;
  gmDataDrivenEffectInstance* switchHitEffect = nullptr;
  gmDataDrivenEffectInstance* brokenEffect = nullptr;
  gmIncidentalSwitchMesh mesh;
  std::vector<std::unique_ptr<gmEventCallback<gmIncidentalObjectLift>>> levelCallbacks;
  gmMorphonContextMessage<gmIncidentalObjectLift> contextMessage;

 private:
  void PlaceAtStart();
  void ReadPortals(const dbObject& object);
  // The per-stop events "<name>_<k>" for a top level of 2 or more, else the name itself.
  void ReadLevelEvents(const dbObject& object, const char* key, gmEvent*& single, std::vector<gmEvent*>& perLevel);
};
