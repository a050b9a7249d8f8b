// The progress over all nine episodes: which are available and completed, their warp gates, what was found
// and unlocked, HQ messages pending, the last warp gate used and the creatures already killed. The meta game
// keeps one for play and one as the last-save snapshot; assigning one to the other is the save and the
// restore.
#pragma once
#include <array>
#include <cstdint>

class gmMetaGameProgressData {
 public:
  static constexpr int c_episodeCount = 9;
  static constexpr int c_warpGateCount = 16;
  static constexpr int c_creatureCount = 512;

  // Episode flags.
  static constexpr std::uint32_t c_flagAvailable = 1u << 0;
  static constexpr std::uint32_t c_flagCompleted = 1u << 1;
  static constexpr std::uint32_t c_flagReturnedTo = 1u << 2;
  static constexpr std::uint32_t c_flagAlternativeDirectory = 1u << 3;
  static constexpr std::uint32_t c_flagHQCommPending = 1u << 5;

  // Warp-gate states.
  static constexpr int c_warpGateNone = 0;
  static constexpr int c_warpGateLocked = 1;
  static constexpr int c_warpGateUnlocked = 2;

  gmMetaGameProgressData();
  // Copies everything but the used flag of the last warp gate, which stays as it is here.
  gmMetaGameProgressData& operator=(const gmMetaGameProgressData& other);
  gmMetaGameProgressData(const gmMetaGameProgressData&) = delete;

  // Every episode, gate and creature index below must be in its table (0-8, 0-15, 0-511): one outside it
  // stops the program naming the call.
  bool IsEpisodeAvailable(int episode) const;
  // Opens an episode on the level ring, as a new game's starting progress does.
  void MakeEpisodeAvailable(int episode);
  void LockEpisode(int episode);
  bool IsEpisodeCompleted(int episode) const;
  // Also forgets the creatures killed and any HQ message pending.
  void SetEpisodeCompleted(int episode);
  void SetEpisodeReturnedTo(int episode);
  bool IsEpisodeReturnedTo(int episode) const;
  bool GetUseAlternativeEpisodeDirectory(int episode) const;
  // For episode 3 also forgets the creatures killed.
  void SetUseAlternativeEpisodeDirectory(int episode, bool use);

  int GetWarpGateState(int episode, int gate) const;
  void SetWarpGateState(int episode, int gate, int state);
  bool IsWarpGateUnlocked(int episode, int gate) const;
  // A gate that does not exist (state 0) cannot be unlocked: the program stops.
  void UnlockWarpGate(int episode, int gate);
  void SetLastWarpGateUsed(int episode, int gate, bool used);
  void GetLastWarpGateUsed(int& episode, int& gate, bool& used) const;

  // True the first time it is asked.
  bool PlayWarpGateHQCommIntro();
  // False when the episode's message is pending with this id already; else it becomes the one pending.
  bool SetHQCommPlaybackID(int episode, signed char id);
  // The id pending for the meta game's current episode, else 0.
  signed char GetHQCommPlaybackID() const;
  void ClearHQCommPlaybackID();
  void SetHeardSidekickIntro(bool heard) { m_heardSidekickIntro = heard; }
  bool GetHeardSidekickIntro() const { return m_heardSidekickIntro; }
  void SetSidekickAvailable(bool available) { m_sidekickAvailable = available; }
  bool GetSidekickAvailable() const { return m_sidekickAvailable; }

  bool GetCreatureDead(int creature) const;
  void SetCreatureDead(int creature);

  void IncrementNumberOfGizmitesFound(int episode, std::uint64_t id);
  int GetNumberOfGizmitesFound(int episode) const;
  int GetNumberOfLorechipsFound(int episode) const;
  int GetTotalNumberOfGizmitesFound() const;
  int GetTotalNumberOfLorechipsFound() const;
  void UnlockGizmite(std::uint64_t id);
  std::uint64_t GetUnlockedGizmites() const { return m_unlockedGizmites; }
  std::uint64_t GetLastGizmiteUnlocked() const { return m_lastGizmiteUnlocked; }
  std::uint64_t GetNewlyUnlockedGizmites() const { return m_newlyUnlockedGizmites; }
  // The Gizmite has been placed (fused to the hero): it leaves the set of those not placed yet.
  void RemoveNewlyUnlockedGizmite(std::uint64_t id) { m_newlyUnlockedGizmites &= ~id; }
  std::uint32_t GetEpisodeFlags(int episode) const;
  int GetDataVersion() const { return m_dataVersion; }

  // Everything cleared; every episode's gates locked but gate 0, which is unlocked; episode 0 available.
  void ClearData();
  // The same (a new game from the difficulty screen).
  void ClearDataExceptExtras();

 private:
  friend void gmMetaGameProgressData_SetEpisodeAvailableForTesting(gmMetaGameProgressData& progress, int episode,
                                                                   bool available);

  struct Episode {
    std::uint32_t flags = 0;
    std::array<int, c_warpGateCount> warpGates{};
    int gizmitesFound = 0;
    int lorechipsFound = 0;
  };

  Episode& EpisodeAt(int episode, const char* call);
  const Episode& EpisodeAt(int episode, const char* call) const;
  static int GateIndex(int gate, const char* call);
  void ClearCreaturesDead() { m_creaturesDead.fill(0); }

  bool m_sidekickAvailable = false;
  bool m_warpGateHQCommIntroAsked = false;
  bool m_heardSidekickIntro = false;
  signed char m_hqCommPlaybackID = 0;
  std::array<Episode, c_episodeCount> m_episodes;
  std::uint64_t m_unlockedGizmites = 0;
  int m_lastWarpGateEpisode = 0;
  int m_lastWarpGate = 0;
  bool m_lastWarpGateUsed = false;
  std::array<std::uint8_t, c_creatureCount / 8> m_creaturesDead{};
  std::uint64_t m_lastGizmiteUnlocked = 0;
  std::uint64_t m_newlyUnlockedGizmites = 0;
  int m_dataVersion = 0;
};

// Makes an episode available or not, as a loaded save would, for tests of the screens that list them.
void gmMetaGameProgressData_SetEpisodeAvailableForTesting(gmMetaGameProgressData& progress, int episode,
                                                          bool available);
