// One movie registered as a game event: "FMV_" and the movie's base name. When the event fires while the
// movie is armed, the cut-scene system queues the movie.
#pragma once
#include "files/PK_FilenameParser.h"
#include "sound/game/GM_EventCallback.h"

#include <string>

class gmCutSceneSystem;

class gmCutSceneEvent {
 public:
  gmCutSceneEvent() = default;
  ~gmCutSceneEvent() { m_callback.UnInitialise(); }
  gmCutSceneEvent(const gmCutSceneEvent&) = delete;
  gmCutSceneEvent& operator=(const gmCutSceneEvent&) = delete;

  bool m_armed = false;
  std::string m_eventName;
  pkFilenameParser m_movieFile;
  gmEventCallback<gmCutSceneSystem> m_callback;
};
