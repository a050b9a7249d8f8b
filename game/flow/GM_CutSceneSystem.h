// The cut-scene system: the level's scripted scenes and the movies they queue.
// Stand-in: runs no scripts and plays no movies; what it is asked to report (a scene active, a movie
// playing) is set by its caller, and its start-up, update, shutdown and Resume are recorded.
#pragma once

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

  static void SetCutSceneActive(bool active) { s_cutSceneActive = active; }
  static void SetFMVPlaying(bool playing) { s_fmvPlaying = playing; }

 private:
  static bool s_cutSceneActive;
  static bool s_fmvPlaying;
};
