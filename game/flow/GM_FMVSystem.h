// The movie system, as the views and the cut scenes ask it.
// Stand-in: no movie plays: nothing is playing and a movie asked for does not start; the flag says whether
// one covers the screen.
#pragma once

class pkFilenameParser;

class gmFMVSystem {
 public:
  // True while a movie covers the screen and the scene must not be drawn.
  static bool RequestsToHide() { return s_hidesGame; }
  // True while a movie waits for its first picture or plays.
  static bool IsPlaying() { return false; }
  // Whether a movie stream was made for the file.
  static bool Play(const pkFilenameParser&) { return false; }
  // Set while a movie covers the screen (never, until movies play).
  static inline bool s_hidesGame = false;
};
