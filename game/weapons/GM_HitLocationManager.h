// The hit locations of creatures: started and shut down with the game's collision.
// Stand-in: it keeps only whether it runs.
#pragma once

class gmHitLocationManager {
 public:
  static void Startup() { s_running = true; }
  static void Shutdown() { s_running = false; }
  static bool IsRunning() { return s_running; }

 private:
  static bool s_running;
};
