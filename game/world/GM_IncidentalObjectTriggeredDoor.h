// A door that named game events open and close: "OpenEvent" opens it, "CloseEvent" closes it, and one name
// for both (or neither key) toggles it. An event that finds the door moving, open when told to open or closed
// when told to close is ignored.
#pragma once
#include "game/world/GM_IncidentalObjectDoor.h"
#include "sound/game/GM_EventCallback.h"

class gmIncidentalObjectTriggeredDoor : public gmIncidentalObjectDoor {
 public:
  using gmIncidentalObjectDoor::gmIncidentalObjectDoor;
  ~gmIncidentalObjectTriggeredDoor() override;

  // The door's, then the events it waits on.
  void Initialise(dbObject& object) override;

  void OpenCallback(gmEvent* event);
  void CloseCallback(gmEvent* event);
  void ToggleCallback(gmEvent* event);

  gmEventCallback<gmIncidentalObjectTriggeredDoor> openCallback;
  gmEventCallback<gmIncidentalObjectTriggeredDoor> closeCallback;
  gmEventCallback<gmIncidentalObjectTriggeredDoor> toggleCallback;
};
