// Opens, closes or toggles sectors of the navigation map when a named game event fires, so that searches
// follow the changes of the level.
#pragma once
#include "foundation/support/QOR_String.h"
#include "sound/game/GM_EventCallback.h"

#include <cstdint>
#include <vector>

class gmEvent;
class gmPathfindSector;
class pkSerialiser;

class gmPathfindEventListener {
 public:
  gmPathfindEventListener() = default;
  // Stops waiting on the event (the callback member withdraws its wait).
  ~gmPathfindEventListener() = default;
  gmPathfindEventListener(const gmPathfindEventListener&) = delete;
  gmPathfindEventListener& operator=(const gmPathfindEventListener&) = delete;

  // The "Listener" record. Sector IDs that name no sector of the map are dropped with a debug line.
  void Serialise(pkSerialiser& serialiser);
  // Registers the event and waits on it.
  void Initialise();
  // Opens, then closes, then toggles its sectors, and forgets the remembered failed searches.
  void Callback(gmEvent* event);

  // Building a listener without a file.
  void Setup(const qorString& eventName, std::vector<gmPathfindSector*> open, std::vector<gmPathfindSector*> close,
             std::vector<gmPathfindSector*> toggle);
  const qorString& GetEventName() const { return m_eventName; }
  const std::vector<gmPathfindSector*>& GetSectorsToOpen() const { return m_open; }
  const std::vector<gmPathfindSector*>& GetSectorsToClose() const { return m_close; }
  const std::vector<gmPathfindSector*>& GetSectorsToToggle() const { return m_toggle; }
  bool IsWaiting() const;

 private:
  void SerialiseList(pkSerialiser& serialiser, const char* countLabel, const char* listLabel,
                     std::vector<gmPathfindSector*>& sectors);

  gmEventCallback<gmPathfindEventListener> m_callback;
  qorString m_eventName;
  std::vector<gmPathfindSector*> m_open;
  std::vector<gmPathfindSector*> m_close;
  std::vector<gmPathfindSector*> m_toggle;
};
