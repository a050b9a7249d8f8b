// The movie system, as the views and the cut scenes ask it.
// Stand-in: no movie plays: nothing is playing and a movie asked for does not start; the flag says whether
// one covers the screen; the play mode chosen for the next movie is kept.
#pragma once

class pkFilenameParser;

class gmFMVSystem {
 public:
  // How a movie's picture is shown: stretched over the frame buffer, in the display rectangle, not at all,
  // copied straight into the frame buffer.
  enum gmFMVPlayMode : int { PlayMode_Widescreen = 0, PlayMode_DisplayRect = 1, PlayMode_None = 2, PlayMode_FrameBuffer = 3 };

  // True while a movie covers the screen and the scene must not be drawn.
  static bool RequestsToHide() { return s_hidesGame; }
  // True while a movie waits for its first picture or plays.
  static bool IsPlaying() { return false; }
  // Whether a movie stream was made for the file.
  static bool Play(const pkFilenameParser&) { return false; }
  // The mode of the next movie; the movie event chooses it just before the movie is queued.
  static void SetPlayMode(int mode) { s_playMode = mode; }
  static int GetPlayMode() { return s_playMode; }
  // Set while a movie covers the screen (never, until movies play).
  static inline bool s_hidesGame = false;
  static inline int s_playMode = PlayMode_FrameBuffer;
};
