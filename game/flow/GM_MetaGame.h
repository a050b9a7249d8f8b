// The meta game: the game's progress (episodes, characters, companions, collectibles) and its static tuning
// data, with a last-save snapshot, started once by the shell.
// Stand-in: holds no progress or tuning data yet. It answers for the one sample episode (episode 0, character
// 0, its data in "Levels/Sample/"), keeps the game mode, and ends an episode by asking the game to exit.
#pragma once
#include <cstdint>

class gmMetaGame {
 public:
  static constexpr const char* c_sampleEpisodeDirectory = "Levels/Sample/";

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }

  static int GetGameMode() { return s_gameMode; }
  static void SetGameMode(int mode) { s_gameMode = mode; }
  static int GetEpisode() { return s_episode; }
  static void SetEpisode(int episode) { s_episode = episode; }
  static int GetCharacter() { return 0; }
  // The episode's data directory D, ending in "/".
  static const char* GetEpisodeDirectoryName() { return c_sampleEpisodeDirectory; }

  // The episode's progress for the time it plays.
  static void Update(float dt);
  // Asks the running game to end the episode (its exit requested).
  static void ExitEpisode();
  static void ResetEpisode(bool keepProgress);
  // The last-save copy of the progress brought up to date.
  static void SynchroniseLastSave();
  static int GetLastSaveCount() { return s_lastSaves; }

  // What the level's animation data, weapon reservations and triggers read of the progress: whether an
  // episode is completed, the character's Vitrion fraction (0 when dead), the Gizmite attached in each of the
  // character's four companion slots and the set added to the level (Gizmites are one-bit words, 0 none).
  // Stand-in: plain values that tests and the game set; cleared by Startup.
  static constexpr int c_gizmiteSlots = 4;
  static bool IsEpisodeCompleted(int episode);
  static void SetEpisodeCompleted(int episode, bool completed);
  static float GetVitrionFraction() { return s_vitrionFraction; }
  static void SetVitrionFraction(float fraction) { s_vitrionFraction = fraction; }
  static std::uint64_t GetAttachedGizmite(int slot);
  static void SetAttachedGizmite(int slot, std::uint64_t gizmite);
  static std::uint64_t GetLevelGizmites() { return s_levelGizmites; }
  static void AddGizmiteToLevel(std::uint64_t gizmite) { s_levelGizmites |= gizmite; }

 private:
  static bool s_started;
  static int s_gameMode;
  static int s_episode;
  static int s_lastSaves;
  static std::uint64_t s_completedEpisodes;
  static float s_vitrionFraction;
  static std::uint64_t s_attachedGizmites[c_gizmiteSlots];
  static std::uint64_t s_levelGizmites;
};
