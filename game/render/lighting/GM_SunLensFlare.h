// The sun's lens flare: ten sprites on the line from the sun through the screen centre, as strong as the
// square of the sun's visibility.
#pragma once
#include "game/render/lighting/GM_LensFlare.h"
#include "game/render/scenes/GM_UncullableNodeNoTransform.h"

class gmSunLensFlare : public gmUncullableNodeNoTransform {
 public:
  static constexpr int c_flareCount = 10;
  gmSunLensFlare();
  ~gmSunLensFlare() override;
  void Render() override;
  void Optimise(gxSceneOptimiserInfo& info) override;
  const gmLensFlare& GetLensFlare() const { return m_lensFlare; }

 private:
  gmLensFlare m_lensFlare;
  gxTexture* m_textures[2] = {nullptr, nullptr};
};
