// The sounds of one flight: one-shots at the actor (the start and arrive sounds) and the engine's looping
// voice, started once when the flight reaches its top speed and kept at the actor with its speed's pitch
// (speed over 45, within the looping player's bounds) until the flight stops. Sound 0 plays nothing.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmFlightSounds {
 public:
  // Positional, Doppler on, priority 5.
  static void PlayOneShot(int sound, const mlVector3D& at);
  // Starts the loop unless one plays or `sound` is 0.
  void StartLoop(int sound, const mlVector3D& at, float speed);
  // The loop follows the flyer.
  void Follow(const mlVector3D& at, float speed);
  // Stops the loop at once.
  void Stop();

  // The loop's voice while it plays, else 0.
  unsigned int GetEngineVoice() const { return m_engineVoice; }
  static float EnginePitch(float speed);
  // A sound's name in the game's list; "none" for 0.
  static const char* SoundName(int sound);

 private:
  unsigned int m_engineVoice = 0;
};
