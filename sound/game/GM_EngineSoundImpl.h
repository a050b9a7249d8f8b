// The engine sound of one car: three looping tone channels (idle, off-throttle, on-throttle), each played
// twice at two fixed pan angles, whose volumes follow revs and throttle and whose pitches follow revs, with
// a short dip of the on-throttle channel at gear changes; a loud engine alerts nearby enemy creatures.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundID.h"

#include <memory>
#include <vector>

class gmEngineSoundData;
class mlFunction;
class mlMatrix3x4;

class gmEngineSoundImpl {
 public:
  static constexpr int kCurveCount = 10;
  static constexpr int kVoiceCount = 6;
  static constexpr float kMaximumForwardSpeed = 150.0f;
  static constexpr float kMaximumSpeed = 120.0f;
  // Pan angles of the first and the second set of voices.
  static constexpr float kFirstSetAngle = 4.5029f;
  static constexpr float kSecondSetAngle = 1.7802f;
  // A gear change at these revs or above has no dip; during the dip the on-throttle channel is scaled.
  static constexpr float kGearChangeRevsLimit = 0.995f;
  static constexpr float kGearChangeVolume = 0.3f;
  static constexpr int kGearChangeFrames = 2;
  static constexpr int kAlertInterval = 5;
  static constexpr float kAlertVolume = 0.5f;

  gmEngineSoundImpl();
  virtual ~gmEngineSoundImpl();
  gmEngineSoundImpl(const gmEngineSoundImpl&) = delete;
  gmEngineSoundImpl& operator=(const gmEngineSoundImpl&) = delete;

  virtual void PlayEngineSound();
  virtual void StopSound();
  virtual void SetLoudness(float loudness) { m_loudness = loudness; }
  virtual void RescaleLoudness() {}
  virtual void Mute() {}
  virtual void Restore() {}
  virtual void SetReplayVolumeMode(bool) {}
  // Follows the listener's sound zone; the two levels are not used.
  virtual void SetEffectsMixLevel(float, float);
  virtual void SetIsSubjectCar(bool subject) { m_subjectCarFactor = subject ? 1.0f : 0.6f; }
  virtual void SetTeleported() {}
  virtual void SetMinEngineVelocity(float velocity) { m_minEngineVelocity = velocity; }
  virtual void SetEngineVelocityRange(float range) { m_engineVelocityRange = range; }
  virtual void SetMatrix(const mlMatrix3x4& matrix);
  virtual void SetVelocity(const mlVector3D&) {}
  virtual void SetEngineVelocity(float velocity) { m_engineVelocity = velocity; }
  // The absolute value; 0 in reverse.
  virtual void SetAccelerator(float accelerator);
  // The absolute value, at most 150.
  virtual void SetFwdVelocity(float velocity);
  virtual void SetGear(int gear) { m_gear = gear; }
  virtual void SetSlipStreamValue(float) {}
  virtual void SetTractionControlLevel(float) {}
  virtual void SetViewID(int id) { m_viewID = id; }
  virtual void Tick(float dt);
  virtual void SetDistanceToMic(float distance) { m_distanceToMic = distance; }
  virtual float GetDistanceToMic() { return m_distanceToMic; }
  // Binds the record and starts from rest: speeds, gear and revs 0, voices forgotten (not stopped).
  virtual void SetEngineSoundData(gmEngineSoundData* data);
  virtual void SetCameraPosition(int) {}

  // What the sound is doing, for the tests and the walk.
  float GetNormalisedRevs() const { return m_normalisedRevs; }
  float GetAccelerator() const { return m_accelerator; }
  float GetFwdVelocity() const { return m_fwdVelocity; }
  float GetEngineVelocity() const { return m_engineVelocity; }
  int GetGear() const { return m_gear; }
  bool IsGearChanging() const { return m_gearChanging; }
  float GetLoudness() const { return m_loudness; }
  float GetSubjectCarFactor() const { return m_subjectCarFactor; }
  int GetViewID() const { return m_viewID; }
  int GetEffectsZone() const { return m_effectsZone; }
  const mlVector3D& GetEnginePosition() const { return m_enginePosition; }
  // Voice i: 0..2 the first set (idle, off-throttle, on-throttle), 3..5 the second; 0 when not playing.
  unsigned int GetVoice(int i) const { return m_voices[i]; }
  int GetDampingBufferSize() const { return static_cast<int>(m_dampingBuffer.size()); }
  const mlFunction& GetCurve(int i) const { return *m_curves[i]; }

 private:
  void UpdateVolumes();
  void UpdatePitches();
  void AlertCreatures(float volume, gmSoundID sound) const;
  // The channel's volume over revs times its volume over throttle.
  float ChannelVolume(int channel) const;

  float m_minEngineVelocity;
  float m_engineVelocityRange;
  float m_engineVelocity;
  float m_previousEngineVelocity;
  float m_accelerator;
  int m_gear;
  int m_previousGear;
  int m_gearChangeCounter;
  int m_gearChangeFrames;
  bool m_gearChanging;
  float m_fwdVelocity;
  float m_maxSpeed;
  float m_normalisedRevs;
  gmEngineSoundData* m_data;
  gmSoundID m_soundID[3];
  unsigned int m_voices[kVoiceCount];
  mlVector3D m_enginePosition;
  int m_effectsZone;
  int m_alertCountdown;
  bool m_playRequested;
  bool m_secondSetPending;
  float m_loudness;
  std::unique_ptr<mlFunction> m_curves[kCurveCount];
  int m_viewID;
  float m_distanceToMic;
  float m_subjectCarFactor;
  std::vector<float> m_dampingBuffer;
};
