// A surround bed (kind 4): two voices held at fixed places to the listener's rear left and rear right,
// whose loudness follows the density of the vegetation around the listener.
#pragma once
#include "sound/game/GM_Ambience.h"

class gmAmbienceUnPhasePL2 : public gmAmbience {
 public:
  // The two places, in the listener's frame.
  static const mlVector3D c_surroundLeft_Balanced;
  static const mlVector3D c_surroundRight_Balanced;
  // The volume moves this much per update, and lands on its target from within twice that.
  static constexpr float kRampStep = 0.0003f;
  static constexpr float kRampSnap = 0.0006f;

  void Initialise(const dbObject* object, void* parameter) override;
  void Update(float dt) override;
  void Start() override;
  void Stop() override;
  void UpdateMasterVolume(float master) override;

  // The two places around listener 0.
  static void SurroundPositions(mlVector3D& left, mlVector3D& right);

  unsigned int GetVoice(int i) const { return m_voices[i]; }
  float GetTargetVolume() const { return m_targetVolume; }
  float GetCurrentVolume() const { return m_currentVolume; }

 private:
  unsigned int m_voices[2] = {0, 0};
  int m_lastVegetationCount = -1;
  float m_targetVolume = 0.0f;
  float m_currentVolume = 0.0f;
};
