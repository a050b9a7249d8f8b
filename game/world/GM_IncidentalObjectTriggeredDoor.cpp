/*
 * Turns events into changes of doorState, which the base door also works with. Initialise sets up
 * either the toggle callback or the open and close pair, never both. The callbacks only set the
 * state to opening or closing and start the sound; they move nothing themselves.
 */
#include "game/world/GM_IncidentalObjectTriggeredDoor.h"

#include "game/flow/UT_Gather.h"

gmIncidentalObjectTriggeredDoor::~gmIncidentalObjectTriggeredDoor() {
  // At most two of the three were initialised, and none without the event system, so UnInitialise
  // also meets callbacks that were never set up.
  openCallback.UnInitialise();
  closeCallback.UnInitialise();
  toggleCallback.UnInitialise();
}

void gmIncidentalObjectTriggeredDoor::Initialise(dbObject& object) {
  gmIncidentalObjectDoor::Initialise(object);
  // Without the game's event system (a scene read on its own) there is nothing to wait on.
  if (!gmEventSystem::IsStarted()) return;
  const qorString closeName = utGather(object, qorString("CloseEvent"), qorString());
  const qorString openName = utGather(object, qorString("OpenEvent"), qorString());
  if (closeName == openName) {
    toggleCallback.Initialise(closeName, this, &gmIncidentalObjectTriggeredDoor::ToggleCallback);
    toggleCallback.Wait(true);
    return;
  }
  closeCallback.Initialise(closeName, this, &gmIncidentalObjectTriggeredDoor::CloseCallback);
  closeCallback.Wait(true);
  openCallback.Initialise(openName, this, &gmIncidentalObjectTriggeredDoor::OpenCallback);
  openCallback.Wait(true);
}

void gmIncidentalObjectTriggeredDoor::OpenCallback(gmEvent*) {
  // Only a door at rest in the opposite state reacts. An event that comes while it moves is not
  // remembered for later.
  if (doorState != State_Closed) return;
  doorState = State_Opening;
  PlayDoorSound();
}

void gmIncidentalObjectTriggeredDoor::CloseCallback(gmEvent*) {
  if (doorState != State_Open) return;
  doorState = State_Closing;
  PlayDoorSound();
}

void gmIncidentalObjectTriggeredDoor::ToggleCallback(gmEvent* event) {
  if (doorState == State_Closed) {
    OpenCallback(event);
  } else if (doorState == State_Open) {
    CloseCallback(event);
  }
}
