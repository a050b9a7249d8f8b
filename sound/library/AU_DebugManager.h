// The snapshot of the sound library's voices, hardware channels and driver decisions that a debug display
// reads; the device refreshes it on request.
#pragma once
#include "sound/library/AU_DebugInformation.h"

#include <vector>

class auDebugManager {
 public:
  // The one manager, created on first use.
  static auDebugManager& GetInstance();
  // Test tooling: destroys the manager.
  static void DestroyInstance();

  // Grow the list to index + 1 when needed and overwrite that entry.
  void SetVoiceInformation(int index, const auDebugVoiceInformation& information);
  void SetChannelInformation(int index, const auDebugChannelInformation& information);
  void AddPriorityManagedInformation(const auDebugPriorityInformation& information);
  void AddPriorityStealableInformation(const auDebugPriorityInformation& information);
  void SetProfileInformation(const auDebugProfileInformation& information) { m_profile = information; }
  void SetExtraInformation(const auDebugExtraInformation& information) { m_extra = information; }

  const std::vector<auDebugVoiceInformation>& GetVoices() const { return m_voices; }
  const std::vector<auDebugChannelInformation>& GetChannels() const { return m_channels; }
  const std::vector<auDebugPriorityInformation>& GetManaged() const { return m_managed; }
  const std::vector<auDebugPriorityInformation>& GetStealable() const { return m_stealable; }
  const auDebugProfileInformation& GetProfile() const { return m_profile; }
  const auDebugExtraInformation& GetExtra() const { return m_extra; }

 private:
  static auDebugManager* s_instance;

  std::vector<auDebugVoiceInformation> m_voices;
  std::vector<auDebugChannelInformation> m_channels;
  std::vector<auDebugPriorityInformation> m_managed;
  std::vector<auDebugPriorityInformation> m_stealable;
  auDebugProfileInformation m_profile;
  auDebugExtraInformation m_extra;
};
