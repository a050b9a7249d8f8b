// The meta game: the game's progress (episodes, characters, companions, collectibles) and its static tuning
// data, with a last-save snapshot, started once by the shell.
// Stand-in: holds no progress or tuning data yet; it only starts and stops.
#pragma once

class gmMetaGame {
 public:
  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }

 private:
  static bool s_started;
};
