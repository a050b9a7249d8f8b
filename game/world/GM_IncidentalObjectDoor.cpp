/*
 * Plays one animation forwards to open a door and backwards to close it, and keeps collision and
 * portal in step with doorState. Initialise and Reset place the door at its start position. From
 * there a derived class sets State_Opening or State_Closing, and Update finishes the move.
 */
#include "game/world/GM_IncidentalObjectDoor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"

gmIncidentalObjectDoor::gmIncidentalObjectDoor(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  controller = gmIncidentalWorldObjectUtil::CreateAnimation(*this, object, c_playbackRate);
}

void gmIncidentalObjectDoor::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  const gmIncidentalPrototype* prototype = scene->Prototype(prototypeIndex);
  // "StartPosition" is read only when there is a collision model; without one the door starts
  // closed.
  if (prototype != nullptr && prototype->collisionModel != nullptr) {
    doorCollision = gmIncidentalWorldObjectUtil::CreateMovingPlatform(prototype->collisionModel, true);
    if (doorCollision != nullptr) doorCollision->SetTransform(transform);
    startsClosed = utGatherEnum(object, qorString("StartPosition"), 0) == 0;
    if (startsClosed) {
      if (doorCollision != nullptr) doorCollision->SetActive(true);
    } else if (controller != nullptr) {
      doorState = State_Open;
      PlaceController(true);
      if (doorCollision != nullptr) doorCollision->SetActive(false);
    }
  }
  doorSound = gmIncidentalWorldObjectUtil::SoundFrom(object, "Sound");
  stopSound = gmIncidentalWorldObjectUtil::SoundFrom(object, "StopSound");
  portal = FindAssociatedPortal(object);
}

// Leaves the controller as a finished move would: at the end after playing forwards, or at time 0
// after playing backwards. Callers must have checked that controller is not null. Update does not
// lift the pause set here, so whoever starts a move has to.
void gmIncidentalObjectDoor::PlaceController(bool atEnd) {
  controller->SetTime(atEnd ? controller->GetLength() : 0.0f);
  controller->SetBackwards(!atEnd);
  controller->SetPlaybackType(anAnimationPlaybackType_Hold);
  controller->SetPlaying(true);
  controller->SetPaused(true);
}

void gmIncidentalObjectDoor::Update(float) {
  if (actor != nullptr && controller != nullptr && (doorState == State_Opening || doorState == State_Closing)) {
    const bool opening = doorState == State_Opening;
    controller->SetBackwards(!opening);
    controller->SetPlaybackType(anAnimationPlaybackType_Hold);
    controller->SetPlaying(true);
    if (controller->IsFinished()) {
      doorState = opening ? State_Open : State_Closed;
      gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectDoor", GetPosition(), opening ? "open" : "closed");
      // Collision changes only when a move ends: an opening door blocks until it is fully open,
      // and a closing one lets things through until it is fully shut.
      if (doorCollision != nullptr) doorCollision->SetActive(!opening);
      PlayDoorStopSound();
    }
  }
  // Set on every update, so the portal is already open during both moves and also follows a state
  // changed by Reset or a derived class.
  SetPortalIsOpen(portal, doorState != State_Closed);
}

void gmIncidentalObjectDoor::Reset() {
  gmIncidentalObjectStreamlined::Reset();
  // Without a controller the state and collision stay as they are, since there is no animation to
  // place.
  if (controller == nullptr) return;
  doorState = startsClosed ? State_Closed : State_Open;
  PlaceController(!startsClosed);
  if (doorCollision != nullptr) doorCollision->SetActive(startsClosed);
}

void gmIncidentalObjectDoor::PlayDoorSound() {
  gmIncidentalWorldObjectUtil::PlayOnce(doorSound, GetPosition());
}

void gmIncidentalObjectDoor::PlayDoorStopSound() {
  gmIncidentalWorldObjectUtil::PlayOnce(stopSound, GetPosition());
}
