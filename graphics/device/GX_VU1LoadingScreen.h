// The loading screen's VU1 program (the ring of dots above "LOADING") played by the VU1 module, one frame
// per display refresh from the VSync user handler: at boot before the render device exists, and again while
// the game loads a level with the device alive. Starting takes only the VSync user handler and stopping puts
// the one it found back; the device's interrupt handlers and video memory are the caller's business.
#pragma once

class gxVU1LoadingScreen {
 public:
  // Loads the program and its data into the VU1 module, starts it (saving VU1) in PAL or NTSC frames, clears
  // the module's two buffers and takes the VSync user handler. Does nothing while it runs already.
  static void Start(bool pal);
  // The VSync user handler while it runs: one frame of the program.
  static void Interrupt();
  static bool IsRunning();
  // When it runs: asks the program to fade out, gives it its fade's frames (as many as refreshes come), puts
  // the earlier VSync user handler back between two refreshes, stops the module (restoring VU1), clears the
  // module's two buffers and drops the module. Does nothing otherwise.
  static void Stop();

  // Whether the display's last reset chose the PAL signal.
  static bool DisplayIsPal();
  // Puts the render device's display environment back on the display registers, which the module wrote
  // with its own; nothing while the device has set none.
  static void GiveDisplayBackToDevice();
};
