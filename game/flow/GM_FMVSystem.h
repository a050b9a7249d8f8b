// The movie system, as the views ask it.
// Stand-in: no movie ever covers the screen.
#pragma once

class gmFMVSystem {
 public:
  // True while a movie covers the screen and the scene must not be drawn.
  static bool RequestsToHide() { return false; }
};
