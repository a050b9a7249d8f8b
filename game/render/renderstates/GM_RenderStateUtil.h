// The render-state utilities' two tables: the names of the device's render states, and the pixel-blend
// modes with the display list a translucent mesh of each belongs in.
#pragma once

struct gmPixelBlendProperties {
  const char* name;
  int category;
};

class gmRenderStateUtil {
 public:
  static constexpr int kRenderStateCount = 31;
  static constexpr int kPixelBlendCount = 16;

  // The state's name; null outside 0 to 30.
  static const char* GetRenderStateName(int state);
};

// Modes 0 to 15 their entry; any other value one shared entry, no name and category 11.
const gmPixelBlendProperties& gmGetPixelBlendProperties(int mode);
