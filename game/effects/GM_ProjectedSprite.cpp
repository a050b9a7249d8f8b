#include "game/effects/GM_ProjectedSprite.h"

#include "game/flow/GM_CallRecord.h"

namespace {
class gmScorchSprite : public gmProjectedSprite {
 public:
  gmScorchSprite(float size, int intensity) : gmProjectedSprite(size, intensity) { m_scorch = true; }
};
}  // namespace

gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity) {
  gmCallRecord::Note("gmProjectedSprite_CreateStandardSpot");
  return new gmProjectedSprite(size, intensity);
}

gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity) {
  return new gmScorchSprite(size, intensity);
}
