#include "platform/gs/GS_Texture.h"

#include "platform/gs/GS_State.h"

#include <algorithm>
#include <cmath>

namespace platform::gs {

namespace {

bool IsIndexed(std::uint32_t psm) {
  return psm == PSMT8 || psm == PSMT4 || psm == PSMT8H || psm == PSMT4HL || psm == PSMT4HH;
}
bool IsFourBit(std::uint32_t psm) {
  return psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH;
}

// Index i of an 8-bit palette sits at the CLUT image position with bits 3 and 4 exchanged.
int PaletteImagePosition(int i) {
  return (i & ~0x18) | ((i & 0x08) << 1) | ((i & 0x10) >> 1);
}

GS_Colour Expand16(std::uint32_t v, const GS_TEXA& texa) {
  GS_Colour c;
  c.r = static_cast<int>((v & 0x1F) << 3);
  c.g = static_cast<int>(((v >> 5) & 0x1F) << 3);
  c.b = static_cast<int>(((v >> 10) & 0x1F) << 3);
  if (v & 0x8000) {
    c.a = static_cast<int>(texa.TA1);
  } else {
    c.a = (texa.AEM && (v & 0x7FFF) == 0) ? 0 : static_cast<int>(texa.TA0);
  }
  return c;
}

GS_Colour Expand32(std::uint32_t v) {
  return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
          static_cast<int>(v >> 24)};
}

}  // namespace

void gsLoadClut(GS_State& gs, const GS_TEX0& tex0) {
  if (!IsIndexed(tex0.PSM)) return;
  const std::uint32_t cbp = static_cast<std::uint32_t>(tex0.CBP);
  switch (tex0.CLD) {
    case 1:
      break;
    case 2:
      gs.cbp0 = cbp;
      break;
    case 3:
      gs.cbp1 = cbp;
      break;
    case 4:
      if (cbp == gs.cbp0) return;
      gs.cbp0 = cbp;
      break;
    case 5:
      if (cbp == gs.cbp1) return;
      gs.cbp1 = cbp;
      break;
    default:
      return;
  }
  const bool fourBit = IsFourBit(tex0.PSM);
  const int entries = fourBit ? 16 : 256;
  const bool clut32 = (tex0.CPSM & 0x2) == 0;
  const std::uint32_t cpsm = clut32 ? PSMCT32 : (tex0.CPSM == (PSMCT16S & 0xF) ? PSMCT16S : PSMCT16);
  const GS_PsmLayout& layout = *gsLayout(cpsm);
  const int offset = fourBit ? static_cast<int>(clut32 ? (tex0.CSA & 15) : tex0.CSA) * 16 : 0;
  const GS_TEXCLUT texclut = gsFields<GS_TEXCLUT>(gs.regs[TEXCLUT]);
  for (int i = 0; i < entries; ++i) {
    std::uint32_t value;
    if (tex0.CSM == 0) {
      // CSM1: an 8 × 2 (4-bit) or 16 × 16 (8-bit) image at CBP.
      const int position = fourBit ? i : PaletteImagePosition(i);
      const int width = fourBit ? 8 : 16;
      value = gsReadPixel(gs.memory.data(), layout, cbp, 1, position % width, position / width);
    } else {
      // CSM2: one line of 16-bit entries at (COU × 16, COV) of a buffer CBW × 64 wide.
      value = gsReadPixel(gs.memory.data(), *gsLayout(PSMCT16), cbp, static_cast<std::uint32_t>(texclut.CBW),
                          static_cast<int>(texclut.COU * 16) + i, static_cast<int>(texclut.COV));
    }
    const int slot = (offset + i) & 511;
    gs.clut[slot] = static_cast<std::uint16_t>(value);
    if (clut32) gs.clut[(slot + 256) & 511] = static_cast<std::uint16_t>(value >> 16);
  }
}

void GS_Sampler::Setup(const GS_State& gs, int context) {
  memory_ = gs.memory.data();
  clut_ = gs.clut;
  tex0_ = gsFields<GS_TEX0>(gs.regs[context ? TEX0_2 : TEX0_1]);
  tex1_ = gsFields<GS_TEX1>(gs.regs[context ? TEX1_2 : TEX1_1]);
  clamp_ = gsFields<GS_CLAMP>(gs.regs[context ? CLAMP_2 : CLAMP_1]);
  texa_ = gsFields<GS_TEXA>(gs.regs[TEXA]);
  layout_ = gsLayout(tex0_.PSM);
  if (layout_ == nullptr) layout_ = gsLayout(PSMCT32);  // reserved formats read as 32-bit colour
  const bool clut32 = (tex0_.CPSM & 0x2) == 0;
  clutOffset_ = IsFourBit(tex0_.PSM) ? static_cast<int>(clut32 ? (tex0_.CSA & 15) : tex0_.CSA) * 16 : 0;
  const int tw = std::min<int>(static_cast<int>(tex0_.TW), 10);
  const int th = std::min<int>(static_cast<int>(tex0_.TH), 10);
  levels_[0] = {static_cast<std::uint32_t>(tex0_.TBP0), static_cast<std::uint32_t>(tex0_.TBW), tw, th};
  const GS_MIPTBP mip1 = gsFields<GS_MIPTBP>(gs.regs[context ? MIPTBP1_2 : MIPTBP1_1]);
  const GS_MIPTBP mip2 = gsFields<GS_MIPTBP>(gs.regs[context ? MIPTBP2_2 : MIPTBP2_1]);
  const GS_MIPTBP* tables[2] = {&mip1, &mip2};
  for (int n = 1; n < 7; ++n) {
    const GS_MIPTBP& m = *tables[(n - 1) / 3];
    const int k = (n - 1) % 3;
    const std::uint64_t bp = k == 0 ? m.TBP1 : k == 1 ? m.TBP2 : m.TBP3;
    const std::uint64_t bw = k == 0 ? m.TBW1 : k == 1 ? m.TBW2 : m.TBW3;
    levels_[n] = {static_cast<std::uint32_t>(bp), static_cast<std::uint32_t>(bw), std::max(tw - n, 0),
                  std::max(th - n, 0)};
  }
  const bool magLinear = tex1_.MMAG & 1;
  needsLod_ = tex1_.MMIN > 1 || (tex1_.MMIN & 1) != static_cast<std::uint64_t>(magLinear);
}

int GS_Sampler::Wrap(int c, int mode, int size, int minimum, int maximum) const {
  switch (mode) {
    case 0:
      return c & (size - 1);
    case 1:
      return std::clamp(c, 0, size - 1);
    case 2:
      return std::clamp(c, minimum, maximum);
    default:
      return (c & minimum) | maximum;
  }
}

GS_Colour GS_Sampler::Expand(std::uint32_t raw) const {
  switch (tex0_.PSM) {
    case PSMCT32:
    case PSMZ32:
      return Expand32(raw);
    case PSMCT24:
    case PSMZ24: {
      GS_Colour c = Expand32(raw);
      c.a = (texa_.AEM && (raw & 0xFFFFFF) == 0) ? 0 : static_cast<int>(texa_.TA0);
      return c;
    }
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S:
      return Expand16(raw, texa_);
    case PSMT8:
    case PSMT8H:
    case PSMT4:
    case PSMT4HL:
    case PSMT4HH: {
      const int index = (clutOffset_ + static_cast<int>(raw)) & 511;
      if ((tex0_.CPSM & 0x2) == 0) {
        return Expand32(clut_[index & 255] | (static_cast<std::uint32_t>(clut_[(index & 255) + 256]) << 16));
      }
      return Expand16(clut_[index], texa_);
    }
    default:
      return Expand32(raw);
  }
}

std::uint32_t GS_Sampler::Texel(const Level& level, int levelIndex, int x, int y) const {
  const int w = 1 << level.widthShift, h = 1 << level.heightShift;
  x = Wrap(x, static_cast<int>(clamp_.WMS), w, static_cast<int>(clamp_.MINU) >> levelIndex,
           static_cast<int>(clamp_.MAXU) >> levelIndex);
  y = Wrap(y, static_cast<int>(clamp_.WMT), h, static_cast<int>(clamp_.MINV) >> levelIndex,
           static_cast<int>(clamp_.MAXV) >> levelIndex);
  // Region modes can name texels outside the texture; memory wraps like the hardware's.
  return gsReadPixel(memory_, *layout_, level.bp, level.bw, x & 2047, y & 2047);
}

GS_Colour GS_Sampler::Filtered(int levelIndex, int u, int v, bool linear) const {
  const Level& level = levels_[levelIndex];
  u >>= levelIndex;
  v >>= levelIndex;
  if (!linear) return Expand(Texel(level, levelIndex, u >> 4, v >> 4));
  // Bilinear: texel centres sit at half-texel positions; weights in sixteenths.
  u -= 8;
  v -= 8;
  const int x = u >> 4, y = v >> 4, fu = u & 15, fv = v & 15;
  const GS_Colour c00 = Expand(Texel(level, levelIndex, x, y));
  const GS_Colour c10 = Expand(Texel(level, levelIndex, x + 1, y));
  const GS_Colour c01 = Expand(Texel(level, levelIndex, x, y + 1));
  const GS_Colour c11 = Expand(Texel(level, levelIndex, x + 1, y + 1));
  const int w00 = (16 - fu) * (16 - fv), w10 = fu * (16 - fv), w01 = (16 - fu) * fv, w11 = fu * fv;
  return {(c00.r * w00 + c10.r * w10 + c01.r * w01 + c11.r * w11) >> 8,
          (c00.g * w00 + c10.g * w10 + c01.g * w01 + c11.g * w11) >> 8,
          (c00.b * w00 + c10.b * w10 + c01.b * w01 + c11.b * w11) >> 8,
          (c00.a * w00 + c10.a * w10 + c01.a * w01 + c11.a * w11) >> 8};
}

GS_Colour GS_Sampler::Sample(int u, int v, float q) const {
  if (!needsLod_) return Filtered(0, u, v, tex1_.MMAG & 1);
  // Level of detail: log2(1/|Q|) scaled by 2^L plus K (signed, 1/16), or K alone with LCM.
  float lod = static_cast<float>(static_cast<std::int32_t>(tex1_.K << 20) >> 20) / 16.0f;
  if (!tex1_.LCM) {
    const float magnitude = std::fabs(q);
    lod += magnitude > 0 ? -std::log2(magnitude) * static_cast<float>(1 << tex1_.L) : 1e9f;
  }
  if (!(lod > 0)) return Filtered(0, u, v, tex1_.MMAG & 1);
  const int maxLevel = std::min<int>(static_cast<int>(tex1_.MXL), 6);
  lod = std::min(lod, static_cast<float>(maxLevel));
  switch (tex1_.MMIN) {
    case 0:
    case 1:
      return Filtered(0, u, v, tex1_.MMIN & 1);
    case 2:
    case 4:
      return Filtered(static_cast<int>(lod), u, v, tex1_.MMIN == 4);
    default: {
      // Between two levels: blend by the fraction of the level of detail, in sixteenths.
      const int level = static_cast<int>(lod);
      const bool linear = tex1_.MMIN == 5;
      const GS_Colour a = Filtered(level, u, v, linear);
      if (level >= maxLevel) return a;
      const GS_Colour b = Filtered(level + 1, u, v, linear);
      const int f = static_cast<int>((lod - static_cast<float>(level)) * 16.0f);
      return {(a.r * (16 - f) + b.r * f) >> 4, (a.g * (16 - f) + b.g * f) >> 4, (a.b * (16 - f) + b.b * f) >> 4,
              (a.a * (16 - f) + b.a * f) >> 4};
    }
  }
}

}  // namespace platform::gs
