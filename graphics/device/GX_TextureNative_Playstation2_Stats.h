// Per-level statistics a device may keep for a console texture; the level owns it. The console device
// keeps none.
#pragma once

class gxTextureNative_Playstation2_Stats {
 public:
  virtual ~gxTextureNative_Playstation2_Stats() = default;
};
