// What the level walk puts around the sound in place of the game: weather whose rain and wind build up and
// ease off, and the player's car, which starts its engine and revs it up through the gears and back.
#pragma once
#include <memory>

class gmEngineSound;

class auSoundWalkWorld {
 public:
  // The car's engine speeds and the times (seconds from the walk's start) it starts and stops.
  static constexpr float kIdleSpeed = 800.0f;
  static constexpr float kMaximumSpeed = 6000.0f;
  static constexpr float kEngineStart = 2.0f;
  static constexpr float kEngineStop = 26.0f;

  auSoundWalkWorld();
  ~auSoundWalkWorld();
  auSoundWalkWorld(const auSoundWalkWorld&) = delete;
  auSoundWalkWorld& operator=(const auSoundWalkWorld&) = delete;

  // Serves the weather to the ambience and loads the engine tuning; inside the sound frame bracket.
  void Start();
  // The world at `time`: the car's state, its engine sound's tick; inside the frame bracket.
  void Frame(float time, float dt);
  // Stops the engine and takes the weather away; inside the frame bracket.
  void End();

  // The weather at a time of the walk: rain particles and wind speed.
  static int RainAt(float time);
  static float WindAt(float time);

 private:
  std::unique_ptr<gmEngineSound> m_engine;
  bool m_running = false;
};
