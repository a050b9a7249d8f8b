// Plays the game's short, fire-and-forget sounds by sound ID on a fixed pool of 35 positional and 10
// non-positional emitters: hands out unique voice IDs, frees emitters once their sound has ended, keeps a
// small queue of delayed sounds, mutes effects, bends every pitch while the pitch-bend effect runs, and
// tells AI creatures about non-positional sounds that ask for it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundList.h"

#include <vector>

class gmSoundNode;
class gmSoundNodeImmediate;

class gmOneShotSoundPlayer {
 public:
  static constexpr int kPositionalNodeCount = 35;
  static constexpr int kImmediateNodeCount = 10;
  static constexpr int kDelayQueueSize = 10;

  static constexpr float c_bendyTargetPitchDown = 0.4f;
  static constexpr float c_bendyPitchDownTime = 2.5f;
  static constexpr float c_bendyPitchUpTime = 0.5f;
  static constexpr float c_minPitch = 0.25f;
  static constexpr float c_maxPitch = 4.0f;

  enum BendyState { BendyState_Idle = 0, BendyState_Bending = 1, BendyState_Held = 2, BendyState_Returning = 3 };

  struct playParams {
    gmSoundID soundID;  // 0 once played
    mlVector3D position;
    bool doppler;
    gmSoundList::soundPriority priority;
    bool noZone;
    bool ignorePitchBend;
    float delay;
  };

  static void Startup();
  static void Shutdown();
  static gmOneShotSoundPlayer* Instance() { return s_instance; }

  // The sound's unique ID, or 0 when every voice is busy with a more important sound.
  unsigned int PlayVoice(gmSoundID id, const mlVector3D& position, bool doppler, gmSoundList::soundPriority priority,
                         bool noZone, bool ignorePitchBend);
  // Never 0: the oldest voice is taken over when all are busy.
  unsigned int PlayVoiceImmediate(gmSoundID id, float angle, bool ignorePitchBend);
  // Dropped silently while 10 are waiting.
  void PlayVoiceDelayed(gmSoundID id, const mlVector3D& position, float delay, bool doppler,
                        gmSoundList::soundPriority priority, bool noZone, bool ignorePitchBend);

  // Positional nodes are searched first unless `immediate`. An ID of 0 stops the program.
  bool IsVoicePlaying(unsigned int id, bool immediate);
  unsigned int SetVoicePitch(unsigned int id, float pitch, bool immediate);
  unsigned int SetVoiceVolume(unsigned int id, float volume, bool immediate);
  unsigned int SetVoicePosition(unsigned int id, const mlVector3D& position);
  void StopVoice(unsigned int id, bool immediate);

  void Update(float dt);
  void Suspend();
  void MuteSounds(bool mute);
  void StartSoundBendy();
  void StopSoundBendy();
  void InformAIOfImmediateSound(gmSoundID id);

  BendyState GetBendyState() const { return m_bendyState; }
  int GetDelayedCount() const { return static_cast<int>(m_delayQueue.size()); }
  static gmSoundNode& GetNode(int index);
  static gmSoundNodeImmediate& GetImmediateNode(int index);
  static unsigned int GetNextUniqueID() { return s_uniqueID; }

 private:
  gmOneShotSoundPlayer();

  float ChoosePitch(gmSoundID id, bool ignorePitchBend) const;
  static bool EffectsMuted();
  gmSoundNode* FindNode(unsigned int id) const;
  gmSoundNodeImmediate* FindImmediateNode(unsigned int id) const;
  void UpdateBendy(float dt);

  BendyState m_bendyState;
  float m_bendyTime;
  std::vector<playParams> m_delayQueue;

  static gmSoundNode* s_oneShotNodeList;
  static gmSoundNodeImmediate* s_immediateNodeList;
  static unsigned int s_uniqueID;
  static gmOneShotSoundPlayer* s_instance;
};
