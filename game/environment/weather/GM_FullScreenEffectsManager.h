// The full-screen effects; least form: the lens filter alone.
#pragma once
#include "game/environment/GM_LensFilter.h"

class gmFullScreenEffectsManager {
 public:
  static gmFullScreenEffectsManager& GetInstance();
  gmLensFilter& GetLensFilter() { return m_lensFilter; }
  // The filter back to clear (tests and level ends).
  void Reset() { m_lensFilter = gmLensFilter(); }
  // Once a game frame: the filter's level moves on by the frame's time.
  void Update(float dt) { m_lensFilter.Update(dt); }

 private:
  gmLensFilter m_lensFilter;
};
