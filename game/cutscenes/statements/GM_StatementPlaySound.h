// "playSound name [seconds]": starts a sound by name. A one-shot sound or a sting ends the statement at
// once; a looping sound holds the thread for its duration and is stopped when that runs out. Names of HQ
// message lines ("HQ_...") take the speaker's prefix of the episode's hero.
#pragma once
#include "game/cutscenes/GM_CutSceneStatementBase.h"

class gmStatementPlaySound : public gmCutSceneStatementBase {
 public:
  gmStatementPlaySound() : gmCutSceneStatementBase(Type_PlaySound) {}

  float Update(float timeStep) override;
  void Reset() override;
  float GetTotalTime() const override { return m_duration; }
  void SetTotalTime(float seconds) override { m_duration = seconds; }
  void Serialise(pkSerialiser& serialiser) override;
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  void SetSoundIDFromString(const std::string& name);
  void StopPlaying() {}
  // The name the sound list is asked for: "HQ_" names get "MX_"/"VC_" (hero 0), "BK_"/"VC_" (hero 1) or
  // "MX_"/"VC_" (hero 2), the second for "HQ_IntroSidekick"; other heroes and names stay as they are.
  static std::string LookupName(const std::string& name, int hero);

  int GetSoundID() const { return m_soundID; }
  bool IsLooping() const { return m_looping; }
  unsigned int GetVoice() const { return m_voice; }

 private:
  std::string m_soundName;  // kept for writing the script back
  int m_soundID = 0;
  bool m_started = false;
  float m_duration = 0.0f;
  float m_remaining = 0.0f;
  bool m_looping = false;
  unsigned int m_voice = 0;
};
