// The cut-scene system: the level's scripted scenes and the movies they queue.
// Stand-in: runs no scripts and plays no movies; what it is asked to report (a scene active, a movie
// playing, an HQ message waiting) is set by its caller, and its start-up, update, shutdown, Resume, HQ
// message playback and cinema requests are recorded.
#pragma once
#include <string>

class gmCutSceneSystem {
 public:
  // True while a cut scene runs or a movie is queued.
  static bool IsCutSceneActive() { return s_cutSceneActive; }
  // True while a movie is queued or playing.
  static bool IsFMVPlaying() { return s_fmvPlaying; }
  static void Startup();
  static void Update(float dt);
  static void Shutdown();
  // The game goes on after a cut scene.
  static void Resume();

  // True when an HQ message is waiting and may be played again.
  static bool AllowHQCommPlayback() { return s_hqCommWaiting; }
  static void PlaybackHQComm();
  // Queues the named cinema of the type to start after the delay.
  static void TriggerCinema(const std::string& name, int type, float delaySeconds);

  static void SetCutSceneActive(bool active) { s_cutSceneActive = active; }
  static void SetHQCommWaiting(bool waiting) { s_hqCommWaiting = waiting; }
  static void SetFMVPlaying(bool playing) { s_fmvPlaying = playing; }

 private:
  static bool s_cutSceneActive;
  static bool s_fmvPlaying;
  static bool s_hqCommWaiting;
};
