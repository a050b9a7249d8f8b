// The movie system, as the views ask it.
// Stand-in: no movie plays; the flag says whether one covers the screen.
#pragma once

class gmFMVSystem {
 public:
  // True while a movie covers the screen and the scene must not be drawn.
  static bool RequestsToHide() { return s_hidesGame; }
  // Set while a movie covers the screen (never, until movies play).
  static inline bool s_hidesGame = false;
};
