// The loading bar shown while a level loads when the warp tunnel is switched off.
#pragma once

class gmLoadingBar {
 public:
  static void Startup(int section);
  static void Shutdown(bool keep);
  static bool IsShowing() { return s_showing; }

 private:
  static bool s_showing;
};
