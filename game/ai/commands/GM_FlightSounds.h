// The sounds of one flight, from its record: the start sound as it sets off and the engine's loop while it
// flies (both at the actor; the loop's pitch is its speed over 45, within the looping player's bounds), the
// arrive sound as it arrives; the loop stops when the flight ends. A record's sound 0 plays nothing, and a
// record without a loop sound holds no voice.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmFlyingCommandStaticData;

class gmFlightSounds {
 public:
  // The start sound, then the loop (the flight is at its speed at once).
  void SetOff(const gmFlyingCommandStaticData* data, const mlVector3D& at, float speed);
  // The loop follows the flyer.
  void Follow(const mlVector3D& at, float speed);
  void Arrive(const gmFlyingCommandStaticData* data, const mlVector3D& at);
  void Stop();

  // The loop's voice while it plays, else 0.
  unsigned int GetEngineVoice() const { return m_engineVoice; }
  static float EnginePitch(float speed);
  // A sound's name in the game's list; "none" for 0.
  static const char* SoundName(int sound);

 private:
  static void PlayOneShot(int sound, const mlVector3D& at);

  unsigned int m_engineVoice = 0;
};
