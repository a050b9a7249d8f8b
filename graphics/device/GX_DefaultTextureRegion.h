// The device's round-robin region over the GS memory the user partition leaves free; rebuilt by the device
// whenever the video-memory layout changes.
#pragma once
#include "graphics/device/GX_RoundRobinTextureRegion.h"

class gxDefaultTextureRegion : public gxRoundRobinTextureRegion {
 public:
  // Named "DefaultTextureRegion", fixed, and the one instance.
  explicit gxDefaultTextureRegion(const gxVideoMemoryRange& range);
  ~gxDefaultTextureRegion() override;

  // Null while none exists.
  static gxDefaultTextureRegion* GetInstance() { return s_instance; }

 private:
  static gxDefaultTextureRegion* s_instance;
};
