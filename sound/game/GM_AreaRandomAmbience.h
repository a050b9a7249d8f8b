// What the random calls scattered around the listener share (kinds 2, 3, 8, 9, 10): the distance and
// interval ranges, the occlusion zone of the area, where the next call goes, its loudness and the ramp of
// its one-shot voice.
#pragma once
#include "sound/game/GM_Ambience.h"

class gmAreaRandomAmbience : public gmAmbience {
 public:
  // The one-shot voice's volume moves this much per update towards its target, once further than kRampGap.
  static constexpr float kRampStep = 0.0005f;
  static constexpr float kRampGap = 0.001f;

  gmAreaRandomAmbience(float minimumDistance, float maximumDistance, float minimumInterval, float maximumInterval);

  // Also finds the area's occlusion zone.
  void Initialise(const dbObject* object, void* parameter) override;
  void Stop() override {}

  int GetAreaZone() const { return m_areaZone; }
  float GetTargetVolume() const { return m_targetVolume; }
  float GetCurrentVolume() const { return m_currentVolume; }
  float GetFactorVolume() const { return m_factorVolume; }

 protected:
  // Where the next call sounds: around the listener (or, heard from outside the area's occlusion zone,
  // around the area itself), with the vegetation applied to the target volume. `master` scales "Volume".
  mlVector3D ChoosePosition(float master);
  // The target: a random share of "Volume" times `master`, times the occlusion between the area and the
  // listener, times the vegetation factor.
  void TargetForMaster(float master);
  float RandomInterval() { return RandomBetween(m_minimumInterval, m_maximumInterval); }
  // A one-shot call at a position at the current volume; the handle the volume call returns (0 for none).
  unsigned int PlayCall(const mlVector3D& position) const;
  // Moves the current volume towards the target and gives it to the voice.
  void Ramp(unsigned int& voice);

  int m_areaZone;
  int m_areaZoneFlags;
  int m_lastVegetationCount;
  float m_targetVolume;
  float m_currentVolume;
  float m_factorVolume;
  float m_minimumDistance;
  float m_maximumDistance;
  float m_minimumInterval;
  float m_maximumInterval;
};
