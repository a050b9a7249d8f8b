// Plays the sounds that go on until they are stopped (engines, beams, wind, the level's placed sound points
// and boxes) on 70 positional slots and 10 non-positional nodes: hands out unique voice IDs, starts the
// level's sounds after their delays, mutes effects and bends every pitch while the pitch-bend effect runs.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundList.h"

class auPositionBehaviour;
class dbObject;
class gmSoundNode;
class gmSoundNodeImmediate;

class gmLoopingSoundPlayer {
 public:
  static constexpr int kSlotCount = 70;
  static constexpr int kImmediateNodeCount = 10;
  static constexpr gmSoundList::soundPriority kLevelSoundPriority = 5;

  static constexpr float c_bendyTargetPitchDown = 0.4f;
  static constexpr float c_bendyPitchDownTime = 2.5f;
  static constexpr float c_bendyPitchUpTime = 0.5f;
  static constexpr float c_minPitch = 0.25f;
  static constexpr float c_maxPitch = 4.0f;

  enum BendyState { BendyState_Idle = 0, BendyState_Bending = 1, BendyState_Held = 2, BendyState_Returning = 3 };
  enum SlotFlags : unsigned int {
    Flag_InUse = 1,
    Flag_Playing = 2,
    Flag_Pans = 4,
    Flag_Doppler = 8,
    Flag_NoZone = 16,
  };

  struct loopingSoundParams {
    loopingSoundParams();
    ~loopingSoundParams();
    loopingSoundParams(const loopingSoundParams&) = delete;
    loopingSoundParams& operator=(const loopingSoundParams&) = delete;

    gmSoundNode* node;
    auPositionBehaviour* behaviour;  // owned: a sound box's
    int zoneID;
    float depthInZone;
    float playDelay;
    unsigned int flags;
    mlVector3D position;
  };

  static void Startup();
  static void Shutdown();
  static gmLoopingSoundPlayer* Instance() { return s_instance; }

  // Each returns the sound's unique ID; running out of slots stops the program.
  unsigned int PlayVoice(gmSoundID id, const mlVector3D& position, bool doppler, gmSoundList::soundPriority priority,
                         bool noZone, bool ignorePitchBend);
  // The caller keeps the behaviour.
  unsigned int PlayVoiceBehaviour(gmSoundID id, auPositionBehaviour* behaviour, gmSoundList::soundPriority priority,
                                  bool ignorePitchBend);
  unsigned int PlayVoiceImmediate(gmSoundID id, float angle, bool ignorePitchBend);

  // An ID of 0 stops the program; an ID no slot holds does nothing (the setters return 0).
  void StopVoice(unsigned int id, bool immediate);
  void StopAllVoices();
  unsigned int SetVoicePosition(unsigned int id, const mlVector3D& position, bool keepZone);
  unsigned int SetVoicePitch(unsigned int id, float pitch, bool immediate);
  unsigned int SetVoiceVolume(unsigned int id, float volume, bool applyNow, bool immediate);
  unsigned int SetVoiceMinimumDistance(unsigned int id, float distance);
  unsigned int SetVoiceEffectsMixLevel(unsigned int id, float level1, float level2, bool immediate);

  void MuteSounds(bool mute, int frames);
  void StartSoundBendy();
  void StopSoundBendy();
  void Suspend();
  // Fills slots from the level's sound database: every sound point and box not left to the ambience. The
  // level clock starts again at 0, so each level sound starts once its delay has passed in this level.
  void Initialise();
  void ClearLevelData();
  void Update(float dt);
  // A slot index (or immediate node index); none free stops the program.
  int FindFreeSlot(bool immediate);

  float GetLevelClock() const { return m_levelClock; }
  BendyState GetBendyState() const { return m_bendyState; }
  int GetMuteCounter() const { return m_muteCounter; }
  static loopingSoundParams& GetSlot(int index);
  static gmSoundNodeImmediate& GetImmediateNode(int index);
  static unsigned int GetNextUniqueID() { return s_uniqueID; }

 private:
  gmLoopingSoundPlayer();

  float ChoosePitch(gmSoundID id, bool ignorePitchBend) const;
  loopingSoundParams* FindSlot(unsigned int id) const;
  gmSoundNodeImmediate* FindImmediateNode(unsigned int id) const;
  // Marks a slot free: its node reset, its behaviour kept unless `deleteBehaviour`.
  static void FreeSlot(loopingSoundParams& slot, bool deleteBehaviour);
  static void LookUpZone(loopingSoundParams& slot, const mlVector3D& position);
  void PlaceLevelSound(const dbObject& object, bool box);
  void UpdateBendy(float dt);

  float m_levelClock;
  BendyState m_bendyState;
  float m_bendyTime;
  int m_muteCounter;

  static loopingSoundParams* s_loopingSoundList;
  static gmSoundNodeImmediate* s_immediateSoundList;
  static unsigned int s_uniqueID;
  static gmLoopingSoundPlayer* s_instance;
};
