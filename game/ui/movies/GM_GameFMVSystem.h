// What the game sets for its movies.
// Stand-in until the movie player is built: the volume only.
#pragma once

class gmFMVSystem {
 public:
  // The movie volume: the options' effects volume (float option 1), 1 while the options are not started.
  static float GetVolume();
};
