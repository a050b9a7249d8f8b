// A level's sound over the fake driver for a test: the sound system started as the program starts it, the
// dictionary manager, and the level's sound database and music style written below "Level/" and loaded as
// the game's level start loads them (the level's sub-systems started, the zones and looping sounds
// initialised).
#pragma once
#include "tests/sound/TS_SoundGame.h"
#include "tests/sound/TS_SoundLevelWriter.h"

#include <string>
#include <vector>

class tsSoundLevel {
 public:
  static constexpr const char* kDirectory = "Level/";

  tsSoundLevel();
  ~tsSoundLevel();
  tsSoundLevel(const tsSoundLevel&) = delete;
  tsSoundLevel& operator=(const tsSoundLevel&) = delete;

  // Starts the sound system with `soundList` and the level's sub-systems (703).
  void Start(const std::string& soundList, bool library = true);
  // Writes "Level/soundinf.tdb" and reads the level's sound information, zones and looping sounds.
  void Load(const std::vector<tsSoundZoneData>& zones, const std::vector<tsSoundPlaceData>& places);
  // Listener 0 at `position`, facing along X.
  void PlaceListener(const tsVector& position);
  // `count` game frames of `dt`.
  void Frames(int count, float dt = 1.0f / 60.0f);

  tsSoundGame game;
};
