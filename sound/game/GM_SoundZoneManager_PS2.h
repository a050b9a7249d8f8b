// The level's sound zones: which zone holds a position and which holds listener 0, the volume and effects
// mix of every positional sound for its zone and the listener's, the reverb preset and return level of the
// listener's room, and the music and ambience hooks when the listener crosses into or out of a zone.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundZone_PS2.h"

#include <vector>

class dbObject;
class gmSoundNode;

class gmSoundZoneManager_PS2 {
 public:
  static constexpr int kPresetCount = 10;
  // The reverb presets by "PresetType", by the names the digital effects know them by.
  static const char* const s_FXRoomPresets[kPresetCount];

  // Zone kinds callers look up: any zone, or occlusion zones only.
  static constexpr int kAnyZone = 31;
  static constexpr int kOcclusionZones = gmSoundZone_PS2::ZoneType_Occlusion;
  // A zone ID that asks CalculateEffectAndPlay to find the zone from the position.
  static constexpr int kZoneFromPosition = -2;
  // The return level the effects go to outside every zone.
  static constexpr float kNoZoneReturnLevel = 0.2f;
  static constexpr float kReturnLevelStep = 0.05f;
  static constexpr float kReturnLevelTolerance = 0.01f;
  // Frames the sound library is switched off around a preset change.
  static constexpr int kPresetChangeLibraryPause = 3;

  // A second start-up does nothing.
  static void Startup();
  static void Shutdown();
  static gmSoundZoneManager_PS2* Instance() { return s_instance; }

  // Loads the level's "SoundZone" objects, creates the digital effects with "Off" and merges overlapping
  // occlusion zones. A preset type outside the table stops the program, naming the zone.
  void Initialise();
  void Update(float dt);
  void Suspend() { m_suspended = true; }
  void Resume();
  void StopUpdating(bool stop) { m_stopUpdating = stop; }

  // The smallest zone holding `position` among those whose type shares a bit with `mask`, or -1;
  // `inBand` tells whether the position lies in that zone's threshold band.
  int GetZoneIDFromPosition(const mlVector3D& position, bool& inBand, int mask) const;
  gmSoundZone_PS2* FindZoneFromID(int id);
  // Sets the node's listener volume and effects mix for its zone (kZoneFromPosition: found from the node's
  // position, or `position` when not `useNodePosition`) and the listener's, alerts creatures when the sound
  // asks for it, and starts the node.
  void CalculateEffectAndPlay(gmSoundNode& node, int zoneID, bool useNodePosition, const mlVector3D& position);
  // The occlusion between the listener's zone and the occlusion zone of `position`, for AI hearing.
  float OcclusionFromListener(const mlVector3D& position) const;

  int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
  int GetListenerZone() const { return m_listenerZone; }
  float GetListenerDepth() const { return m_listenerDepth; }
  int GetCurrentPreset() const { return m_currentPreset; }
  float GetCurrentReturnLevel() const { return m_currentReturnLevel; }
  float GetTargetReturnLevel() const { return m_targetReturnLevel; }
  bool IsPresetChangePending() const { return m_presetChangePending; }

 private:
  gmSoundZoneManager_PS2();

  void LoadZone(const dbObject& object, int index);
  void MergeOcclusionZones();
  // The smallest zone of any kind holding `position`; the scan ends at the first zone of type 0 when
  // `stopAtUntyped`, else skips it.
  int SmallestZoneAt(const mlVector3D& position, bool stopAtUntyped) const;
  void ListenerZoneChanged(int previous);
  // Volume and mix of a sound in zone S (depth d) heard from listener zone L (depth ld), both set and
  // different.
  void MixAcrossZones(gmSoundNode& node, int s, float d, float emitterVolume) const;
  void UpdateLoopingSounds();
  void UpdateReturnLevel();
  void AlertCreatures(const gmSoundNode& node, int zone) const;
  const gmSoundZone_PS2* Zone(int id) const { return id >= 0 ? &m_zones[static_cast<std::size_t>(id)] : nullptr; }

  std::vector<gmSoundZone_PS2> m_zones;
  int m_listenerZone;
  float m_listenerDepth;
  bool m_reEvaluate;
  bool m_stopUpdating;
  bool m_suspended;
  int m_currentPreset;
  float m_targetReturnLevel;
  float m_currentReturnLevel;
  bool m_presetChangePending;
  bool m_skipNextDisable;

  static gmSoundZoneManager_PS2* s_instance;
};
