// The cut-scene scripts of a level and the movies they queue.
// Stand-in: the level has no cut scenes, so none is ever active and no movie plays.
#pragma once

class gmCutSceneSystem {
 public:
  static void Startup();
  static void Shutdown();
  static gmCutSceneSystem* GetInstance() { return s_instance; }

  void Update(float) {}
  void Resume() {}
  bool IsCutSceneActive() const { return false; }
  bool IsFMVPlaying() const { return false; }

 private:
  static gmCutSceneSystem* s_instance;
};
