// The game's sound layer over the fake driver for a test: the sound system started as the program starts
// it (the sub-systems of bits 1 and 2 registered, listener 0 at the origin) on a data root holding the
// test's "soundlst.txt", and the game's answers to the layer's hooks (random seed, volume options, episode,
// character and companions), which the test may change.
#pragma once
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundSystem.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

class auAudioDevice_PlayStation2;

class tsSoundGame {
 public:
  tsSoundGame();
  ~tsSoundGame();
  tsSoundGame(const tsSoundGame&) = delete;
  tsSoundGame& operator=(const tsSoundGame&) = delete;

  // Writes "soundlst.txt" and starts the sound system (the front end's sub-systems, 27). With the library
  // off, the sub-systems start after it has been switched off: their nodes have no voices.
  void Start(const std::string& soundList, bool library = true);
  // One game frame: the bracket and the sound system's update.
  void Frame(float dt = 1.0f / 60.0f);
  auAudioDevice_PlayStation2* Device() const;
  // How many one-shot (positional and immediate) and looping voices hold the sound `name` now; 0 for a name
  // the list does not have.
  static int Voices(const std::string& name);

  // The game's side, read by the hooks.
  static std::uint32_t seed;
  static std::array<float, 3> volumeOptions;
  static int episode;
  static std::set<int> completedEpisodes;
  static std::string character;
  static std::array<std::string, 4> gizmites;  // "-": nothing attached

  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
};
