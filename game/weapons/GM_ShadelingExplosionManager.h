// The dismemberment of creatures that explode: its physics pool and single explosion manager, started with
// the game's animation for a level and shut down with it.
// Stand-in: it keeps only whether it runs.
#pragma once

class gmShadelingExplosionManager {
 public:
  static void Startup() { s_running = true; }
  static void Shutdown() { s_running = false; }
  static bool IsRunning() { return s_running; }

 private:
  static bool s_running;
};
