// A row of screen-space sprites on the line from a light's screen position through the screen centre: each at
// its position factor of the way (1 the centre, negative beyond the light), its half-width a fraction of the
// target's width, its alpha scaled by the light's intensity.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <vector>

class gxSceneOptimiserInfo;
class gxTexture;

class gmLensFlare {
 public:
  struct Flare {
    gxTexture* texture = nullptr;
    void* stateBlock = nullptr;
    float positionFactor = 0.0f;
    float sizeFactor = 0.0f;
    std::uint32_t colour = 0;
  };
  // A flare's screen quad.
  struct Quad {
    float left, top, right, bottom;
    std::uint32_t colour;
  };

  gmLensFlare() = default;
  ~gmLensFlare();
  gmLensFlare(const gmLensFlare&) = delete;
  gmLensFlare& operator=(const gmLensFlare&) = delete;

  void SetFlareCount(int count);
  int GetFlareCount() const { return static_cast<int>(m_flares.size()); }
  void SetFlare(int index, gxTexture* texture, float positionFactor, float sizeFactor, std::uint32_t colour);
  const Flare& GetFlare(int index) const { return m_flares[static_cast<std::size_t>(index)]; }
  void Optimise(gxSceneOptimiserInfo& info);
  // Draws the flares for the light at `sunPosition` (world space) with the current rendering information.
  void Render(const mlVector3D& sunPosition, float intensity);

  // The quads Render would draw on a target of W × H pixels, for a light projected to (sx, sy) at depth
  // `depth`, with the vertical factor `verticalFactor`; empty behind the camera or more than 50 pixels outside.
  std::vector<Quad> Layout(float sx, float sy, float depth, float width, float height, float verticalFactor,
                           float intensity) const;

  static constexpr float c_offScreenMargin = 50.0f;

 private:
  void DeleteStateBlocks();
  std::vector<Flare> m_flares;
};
