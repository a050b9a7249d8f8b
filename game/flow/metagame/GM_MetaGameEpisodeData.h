// The episode being played: which one, its mission timer, objectives and status, the character's state and
// the Gizmites placed in the level.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"

#include <array>
#include <cstdint>

class gmMetaGameEpisodeData {
 public:
  static constexpr int c_noEpisode = -1;
  static constexpr int c_episodeCount = 9;
  static constexpr int c_objectiveCount = 20;
  static constexpr int c_objectiveKinds = 2;
  static constexpr int c_noObjectiveKind = -1;
  // Mission status.
  static constexpr int c_statusNone = -1;
  static constexpr int c_statusPlaying = 0;
  static constexpr int c_statusOutOfEnergy = 1;
  static constexpr int c_statusLost = 2;
  static constexpr int c_statusCompleted = 3;
  static constexpr int c_statusWarpedOut = 4;
  // The directory of the front end's own data, while it runs or when no episode record answers.
  static constexpr const char* c_preGameDirectory = "UserInterface//UIData//PreGame//";

  int GetEpisode() const { return m_episode; }
  // -1 (none) or 0 to 8; another stops the program.
  void SetEpisode(int episode);
  gmMetaGameHeliantData* GetHeliantData() { return &m_heliantData; }
  const gmMetaGameHeliantData* GetHeliantData() const { return &m_heliantData; }

  int GetMissionStatus() const { return m_missionStatus; }
  // Completing (3) marks the episode completed; completing episode 6 asks the front end for an HQ message.
  void SetMissionStatus(int status);
  // Runs the mission timer down from `seconds`, or stops it.
  void SetMissionTimer(bool running, float seconds);
  bool IsMissionTimerRunning() const { return m_missionTimerRunning; }
  float GetMissionTimer() const { return m_missionTimer; }

  // The first free slot for an objective of kind 0 or 1 (another stops the program); -1 when all 20 are
  // taken.
  int RegisterObjective(int kind);
  // True when the slot was open; -1 or a slot outside the table gives false.
  bool SetObjectiveCompleted(int slot);
  int GetOpenObjectives(int kind) const;
  bool HasObjectiveOfKindOne() const { return m_hasObjectiveKindOne; }

  void AddGizmiteToLevel(std::uint64_t set) { m_gizmitesInLevel |= set; }
  std::uint64_t GetGizmitesInLevel() const { return m_gizmitesInLevel; }

  // The configuration's "levelDirectory" when set; the front end's directory while it runs; else the
  // episode's directory, or its alternative one while the progress says so.
  qorString GetEpisodeDirectoryName() const;

  void Update(float dt);
  // The episode's mission afresh, keeping the episode and the character.
  void ResetData();
  // As ResetData, with no episode and the character's data cleared.
  void ClearData();

 private:
  struct Objective {
    bool open = false;
    int kind = c_noObjectiveKind;
  };

  void ResetMission();

  int m_episode = c_noEpisode;
  bool m_missionTimerRunning = false;
  float m_missionTimer = 0.0f;
  std::array<Objective, c_objectiveCount> m_objectives;
  std::array<int, c_objectiveKinds> m_openObjectives{};
  bool m_hasObjectiveKindOne = false;
  int m_missionStatus = c_statusNone;
  gmMetaGameHeliantData m_heliantData;
  std::uint64_t m_gizmitesInLevel = 0;
};
