// One background sound of a level, made from a level sound database object that names an "Ambience" kind:
// started, updated and stopped by the ambience manager, which also hands it the master volume.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundList.h"

class dbObject;

class gmAmbience {
 public:
  // Every ambience voice plays at this priority.
  static constexpr gmSoundList::soundPriority kPriority = 6;

  gmAmbience();
  virtual ~gmAmbience();
  gmAmbience(const gmAmbience&) = delete;
  gmAmbience& operator=(const gmAmbience&) = delete;

  // Reads "Position" and "SoundName" (a name the sound list does not know gives sound 0, which plays
  // nothing); `parameter` is the kind's setting, when it has one.
  virtual void Initialise(const dbObject* object, void* parameter);
  virtual void Update(float dt) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void UpdateMasterVolume(float master) = 0;

  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  const mlVector3D& GetPosition() const { return m_position; }
  gmSoundID GetSoundID() const { return m_soundID; }

  // `current` moved `step` towards `target`; it lands on the target when that is at most a step away (and
  // within `settled` of it, it stays where it is).
  static float StepTowards(float current, float target, float step, float settled);
  // One draw in 0..1 from the game's shared generator, and one between two values.
  static float Random();
  static float RandomBetween(float low, float high);
  // Listener 0's position and its orientation's X axis.
  static mlVector3D ListenerPosition();
  static mlVector3D ListenerAxisX();
  // An offset turned by listener 0's orientation and placed at its position.
  static mlVector3D AroundListener(const mlVector3D& offset);

 protected:
  // The sound's playback parameters: false, and zeros, when the sound is not defined.
  bool Playable() const;
  const gmSoundList::playbackParameters& Parameters() const;
  float Volume() const { return Parameters().Volume; }
  float MinDist() const { return Parameters().MinDist; }
  float MinPitchBend() const { return Parameters().MinPitchBend; }
  float MaxPitchBend() const { return Parameters().MaxPitchBend; }

  // Positional looping voices: started (0 when the sound cannot play), given a volume, stopped and forgotten.
  unsigned int PlayLooping(const mlVector3D& position, bool doppler) const;
  static void SetLoopingVolume(unsigned int voice, float volume);
  static void StopLooping(unsigned int& voice, bool immediate);

  mlVector3D m_position;
  int m_kind;
  gmSoundID m_soundID;
};
