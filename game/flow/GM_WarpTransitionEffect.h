// The loading screen's effect while a level loads from the memory-resident archives: the boot loading
// screen's VU1 program plays again from the VSync user handler, with the render device alive, and fades out
// at the end, handing the VSync user handler and the display back to the device.
#pragma once

class gmWarpTransitionEffect {
 public:
  // Loads the program once, in the frames of the display's broadcast signal.
  static void Startup();
  // Plays the program from the VSync user handler (after Startup). The effect plays only while the device's
  // VSync handler is installed, the one that would call it; without one it keeps its state alone. The
  // arena's byte count is the load's size, which the program does not show.
  static void Start(int arenaBytes);
  // Fades the program out, gives the VSync user handler back, clears the screen and stops the program
  // (restoring VU1); the device's display and texture memory, which the program drew over, are its own again.
  static void Stop();
  static void Shutdown();
  static bool IsRunning() { return s_running; }

 private:
  static bool s_started;
  static bool s_running;
  static bool s_pal;
};
