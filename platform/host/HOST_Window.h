// The game's window where SDL2 and a display exist: the displayed picture scaled into a resizable window
// at 4:3 (16:9 when the game asks), black bars around it. Closing the window asks the program to end (HOST_Quit.h).
#pragma once

namespace platform::gs {
struct Picture;
}

namespace platform::host {

class Window {
 public:
  // Opens the window; false when SDL's video cannot start (no display).
  static bool Open();
  static bool IsOpen();
  static void SetWidescreen(bool widescreen);
  // Pumps SDL's events (for the pads too) and shows the picture.
  static void Show(const platform::gs::Picture& picture);
  static void Close();
};

}  // namespace platform::host
