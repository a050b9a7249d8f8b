// Texture reads: the CLUT buffer loads that TEX0/TEX2 trigger, and the sampler a primitive sets up from
// TEX0, TEX1, CLAMP, MIPTBP1/2 and TEXA: wrap modes, nearest and bilinear filters, mip levels.
#pragma once
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"

#include <cstdint>

namespace platform::gs {

struct GS_State;

// Loads the CLUT buffer as TEX0.CLD asks (indexed formats only).
void gsLoadClut(GS_State& gs, const GS_TEX0& tex0);

// A colour as the pixel pipeline carries it.
struct GS_Colour {
  int r = 0, g = 0, b = 0, a = 0;
};

class GS_Sampler {
 public:
  // Reads the texture state of context `context` (0 or 1).
  void Setup(const GS_State& gs, int context);

  // The filtered texel at texture coordinates (u, v) in 1/16 texel units of level 0, `q` for the level of
  // detail (only read when the filters differ between magnification and minification).
  GS_Colour Sample(int u, int v, float q) const;

  int Width() const { return 1 << levels_[0].widthShift; }
  int Height() const { return 1 << levels_[0].heightShift; }

 private:
  struct Level {
    std::uint32_t bp, bw;
    int widthShift, heightShift;
  };
  std::uint32_t Texel(const Level& level, int level_index, int x, int y) const;
  GS_Colour Expand(std::uint32_t raw) const;
  GS_Colour Filtered(int levelIndex, int u, int v, bool linear) const;
  int Wrap(int c, int mode, int size, int minimum, int maximum) const;

  const std::uint32_t* memory_ = nullptr;
  const std::uint16_t* clut_ = nullptr;
  const GS_PsmLayout* layout_ = nullptr;
  Level levels_[7] = {};
  GS_TEX0 tex0_{};
  GS_TEX1 tex1_{};
  GS_CLAMP clamp_{};
  GS_TEXA texa_{};
  int clutOffset_ = 0;
  bool needsLod_ = false;
};

}  // namespace platform::gs
