// The loading screen's warp tunnel, drawn while a level loads from the memory-resident archives.
// Stand-in: it keeps its state; the boot screen's picture stands for the tunnel.
#pragma once

class gmWarpTransitionEffect {
 public:
  static void Startup();
  static void Start(int arenaBytes);
  static void Stop();
  static void Shutdown();
  static bool IsRunning() { return s_running; }

 private:
  static bool s_started;
  static bool s_running;
};
