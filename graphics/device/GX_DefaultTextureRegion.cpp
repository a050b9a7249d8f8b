/*
 * Registers the newest region as the instance; the destructor clears the pointer only if it still
 * names this object, so a replacement built earlier stays registered.
 */
#include "graphics/device/GX_DefaultTextureRegion.h"

gxDefaultTextureRegion* gxDefaultTextureRegion::s_instance = nullptr;

gxDefaultTextureRegion::gxDefaultTextureRegion(const gxVideoMemoryRange& range) : gxRoundRobinTextureRegion(range) {
  SetName("DefaultTextureRegion");
  SetFixed(true);
  s_instance = this;
}

gxDefaultTextureRegion::~gxDefaultTextureRegion() {
  if (s_instance == this) s_instance = nullptr;
  Flush();
}
