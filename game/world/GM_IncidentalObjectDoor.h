// A door: a streamlined incidental that opens and closes by playing its prototype's first animation forwards
// or backwards. While closed it blocks movement with a collision object of its prototype's shape and closes
// the visibility portal between the cells it joins; in every other state the portal is open. What opens it
// is the derived door's: a player coming near (gmIncidentalObjectAutomaticDoor) or named game events.
#pragma once
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "sound/game/GM_SoundList.h"

class anAnimationController;
class plCollisionSceneDynamic_Object;

class gmIncidentalObjectDoor : public gmIncidentalObjectStreamlined {
 public:
  enum State : int { State_Open = 0, State_Closed = 1, State_Closing = 2, State_Opening = 3 };
  // The door's animation runs at this rate.
  static constexpr float c_playbackRate = 0.3f;
  // The nodes of a hinged door's two leaves.
  static constexpr const char* c_leafOne = "hingedoorcollisionone";
  static constexpr const char* c_leafTwo = "hingedoorcollisiontwo";

  gmIncidentalObjectDoor(dbObject& object, gmIncidentalScene& scene);

  // The collision object (closed, or open from "StartPosition"), the sounds ("Sound", "StopSound") and the
  // portal ("AdjoiningCell0", "AdjoiningCell1").
  void Initialise(dbObject& object) override;
  // Moves an opening or closing door on until its animation ends, then keeps the portal shut only while closed.
  void Update(float dt) override;
  // Back to the start position, the animation placed and paused there.
  void Reset() override;

  virtual void PlayDoorSound();
  virtual void PlayDoorStopSound();

  int doorState = State_Closed;
  anAnimationController* controller = nullptr;
  // The dynamic collision scene's (it owns the object).
  plCollisionSceneDynamic_Object* doorCollision = nullptr;
  gmSoundID doorSound = gmSoundID_None;
  gmSoundID stopSound = gmSoundID_None;
  bool startsClosed = true;
  gxPortal* portal = nullptr;

 private:
  // The controller placed at the start (time 0, backwards) or the end (time its length, forwards), paused.
  void PlaceController(bool atEnd);
};
