#include "platform/gs/GS_Texture.h"

#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
  // Triangles waiting to be drawn read the CLUT buffer as it is now, and may write what is loaded: those that do are
  // drawn first. The image read wraps at the end of memory, where it may read any block.
  const std::uint32_t last =
      tex0.CSM == 0 ? gsLastBlock(layout, cbp, 1, 0, 0, fourBit ? 7 : 15, fourBit ? 1 : 15)
                    : gsLastBlock(*gsLayout(PSMCT16), cbp, static_cast<std::uint32_t>(texclut.CBW),
                                  static_cast<int>(texclut.COU * 16), static_cast<int>(texclut.COV),
                                  static_cast<int>(texclut.COU * 16) + entries - 1, static_cast<int>(texclut.COV));
  if (last < kBlockCount) {
    gsSettleClut(cbp, last);
  } else {
    gsSettleClut(0, kBlockCount - 1);
  }
  ++gs.clutLoads;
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
    const int entry = slot & 255;
    gs.clutColours[entry] = gs.clut[entry] | (static_cast<std::uint32_t>(gs.clut[entry + 256]) << 16);
  }
}

void GS_Sampler::Setup(const GS_State& gs, int context) {
  memory_ = gs.memory.data();
  clut_ = gs.clut;
  clutColours_ = gs.clutColours;
  const GS_TEX0 tex0 = gsFields<GS_TEX0>(gs.regs[context ? TEX0_2 : TEX0_1]);
  tex1_ = gsFields<GS_TEX1>(gs.regs[context ? TEX1_2 : TEX1_1]);
  const GS_CLAMP clamp = gsFields<GS_CLAMP>(gs.regs[context ? CLAMP_2 : CLAMP_1]);
  const GS_TEXA texa = gsFields<GS_TEXA>(gs.regs[TEXA]);
  layout_ = gsLayout(tex0.PSM);
  if (layout_ == nullptr) layout_ = gsLayout(PSMCT32);  // reserved formats read as 32-bit colour
  const bool clut32 = (tex0.CPSM & 0x2) == 0;
  switch (tex0.PSM) {
    case PSMCT24:
    case PSMZ24:
      kind_ = Kind::k24;
      break;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S:
      kind_ = Kind::k16;
      break;
    case PSMT8:
    case PSMT8H:
    case PSMT4:
    case PSMT4HL:
    case PSMT4HH:
      kind_ = clut32 ? Kind::kIndexed32 : Kind::kIndexed16;
      break;
    default:
      kind_ = Kind::k32;
  }
  wms_ = static_cast<int>(clamp.WMS);
  wmt_ = static_cast<int>(clamp.WMT);
  ta0_ = static_cast<int>(texa.TA0);
  ta1_ = static_cast<int>(texa.TA1);
  aem_ = texa.AEM;
  clutOffset_ = IsFourBit(tex0.PSM) ? static_cast<int>(clut32 ? (tex0.CSA & 15) : tex0.CSA) * 16 : 0;
  // As gsReadElement takes them out of the words.
  indexBits_ = tex0.PSM == PSMT8H ? 8 : tex0.PSM == PSMT4HL || tex0.PSM == PSMT4HH ? 4 : 0;
  indexShift_ = tex0.PSM == PSMT4HH ? 28 : 24;
  indexMask_ = indexBits_ == 8 ? 0xFF : 0xF;
  const int tw = std::min<int>(static_cast<int>(tex0.TW), 10);
  const int th = std::min<int>(static_cast<int>(tex0.TH), 10);
  const GS_MIPTBP mip1 = gsFields<GS_MIPTBP>(gs.regs[context ? MIPTBP1_2 : MIPTBP1_1]);
  const GS_MIPTBP mip2 = gsFields<GS_MIPTBP>(gs.regs[context ? MIPTBP2_2 : MIPTBP2_1]);
  const GS_MIPTBP* tables[2] = {&mip1, &mip2};
  for (int n = 0; n < 7; ++n) {
    std::uint64_t bp = tex0.TBP0, bw = tex0.TBW;
    if (n > 0) {
      const GS_MIPTBP& m = *tables[(n - 1) / 3];
      const int k = (n - 1) % 3;
      bp = k == 0 ? m.TBP1 : k == 1 ? m.TBP2 : m.TBP3;
      bw = k == 0 ? m.TBW1 : k == 1 ? m.TBW2 : m.TBW3;
    }
    levels_[n] = {static_cast<std::uint32_t>(bp),
                  static_cast<std::uint32_t>(bw),
                  std::max(tw - n, 0),
                  std::max(th - n, 0),
                  static_cast<int>(clamp.MINU) >> n,
                  static_cast<int>(clamp.MAXU) >> n,
                  static_cast<int>(clamp.MINV) >> n,
                  static_cast<int>(clamp.MAXV) >> n,
                  layout_->columnOffsets
                      ? GS_SplitIndex(*layout_, static_cast<std::uint32_t>(bp), static_cast<std::uint32_t>(bw))
                      : GS_SplitIndex()};
  }
  const bool magLinear = tex1_.MMAG & 1;
  needsLod_ = tex1_.MMIN > 1 || (tex1_.MMIN & 1) != static_cast<std::uint64_t>(magLinear);
  SetEightLanes();
}

void GS_Sampler::SetEightLanes() {
  const Level& level = levels_[0];
  const auto fill = [](std::int32_t(&lanes)[8], std::int64_t value) {
    std::fill(std::begin(lanes), std::end(lanes), static_cast<std::int32_t>(value));
  };
  const int modes[2] = {wms_, wmt_};
  const int sizes[2] = {1 << level.widthShift, 1 << level.heightShift};
  const int least[2] = {level.minU, level.minV}, greatest[2] = {level.maxU, level.maxV};
  for (int axis = 0; axis < 2; ++axis) {
    // As Wrap4 takes them: repeat's mask inside the 2,048 texels, clamp's bounds the level's own.
    const int mode = modes[axis], size = sizes[axis];
    fill(eightLanes_.low[axis], mode == 0 ? (size - 1) & 2047 : mode == 1 ? 0 : least[axis]);
    fill(eightLanes_.high[axis], mode == 1 ? size - 1 : greatest[axis]);
  }
  const GS_SplitIndex& split = level.split;
  fill(eightLanes_.pageShift[0], split.pageWidthShift);
  fill(eightLanes_.pageShift[1], split.pageHeightShift);
  fill(eightLanes_.pageMask[0], split.pageWidthMask);
  fill(eightLanes_.pageMask[1], split.pageHeightMask);
  fill(eightLanes_.elementsShift, split.pageElementsShift);
  fill(eightLanes_.pagesPerRow, split.pagesPerRow);
  fill(eightLanes_.base, split.base);
  fill(eightLanes_.clutOffset, clutOffset_);
  fill(eightLanes_.indexShift, indexShift_);
  fill(eightLanes_.indexMask, indexMask_);
  fill(eightLanes_.ta0, ta0_);
  fill(eightLanes_.ta1, ta1_);
}

bool GS_Sampler::Blocks(std::uint32_t& first, std::uint32_t& last) const {
  // Repeat and clamp stay inside the texture; the region modes reach up to texel 1,023. Levels past 0 are read
  // only when the level of detail can choose them.
  const int levels = needsLod_ ? std::min<int>(static_cast<int>(tex1_.MXL), 6) + 1 : 1;
  first = levels_[0].bp;
  last = 0;
  for (int n = 0; n < levels; ++n) {
    const Level& level = levels_[n];
    const int width = wms_ < 2 ? 1 << level.widthShift : std::max(1 << level.widthShift, 1024 >> n);
    const int height = wmt_ < 2 ? 1 << level.heightShift : std::max(1 << level.heightShift, 1024 >> n);
    first = std::min(first, level.bp);
    last = std::max(last, gsLastBlock(*layout_, level.bp, level.bw, 0, 0, width - 1, height - 1));
  }
  return last < kBlockCount;
}

bool GS_Sampler::Level0Blocks(int u0, int v0, int u1, int v1, bool linear, std::uint32_t& first,
                              std::uint32_t& last) const {
  // The region modes can turn coordinates round: only repeat and clamp narrow the texels down.
  if (wms_ >= 2 || wmt_ >= 2) return Blocks(first, last);
  const Level& level = levels_[0];
  // Texels the filter reads for coordinates lo … hi, after wrapping into a texture `size` texels long.
  auto texels = [linear](int lo, int hi, int mode, int size, int& from, int& to) {
    from = linear ? (lo - 8) >> 4 : lo >> 4;
    to = linear ? ((hi - 8) >> 4) + 1 : hi >> 4;
    if (mode == 1) {
      from = std::clamp(from, 0, size - 1);
      to = std::clamp(to, 0, size - 1);
    } else if (from < 0 || to > size - 1) {
      from = 0;
      to = size - 1;
    }
  };
  int x0, x1, y0, y1;
  texels(u0, u1, wms_, 1 << level.widthShift, x0, x1);
  texels(v0, v1, wmt_, 1 << level.heightShift, y0, y1);
  first = gsFirstBlock(*layout_, level.bp, level.bw, x0, y0);
  last = gsLastBlock(*layout_, level.bp, level.bw, x0, y0, x1, y1);
  return last < kBlockCount;
}

GS_Sampler::Mode GS_Sampler::ModeFor(float q) const {
  const bool magLinear = tex1_.MMAG & 1;
  if (!needsLod_) return {0, magLinear, -1};
  // Level of detail: log2(1/|Q|) scaled by 2^L plus K (signed, 1/16), or K alone with LCM.
  float lod = static_cast<float>(static_cast<std::int32_t>(tex1_.K << 20) >> 20) / 16.0f;
  if (!tex1_.LCM) {
    const float magnitude = std::fabs(q);
    lod += magnitude > 0 ? -std::log2(magnitude) * static_cast<float>(1 << tex1_.L) : 1e9f;
  }
  if (!(lod > 0)) return {0, magLinear, -1};
  const int maxLevel = std::min<int>(static_cast<int>(tex1_.MXL), 6);
  lod = std::min(lod, static_cast<float>(maxLevel));
  switch (tex1_.MMIN) {
    case 0:
    case 1:
      return {0, (tex1_.MMIN & 1) != 0, -1};
    case 2:
    case 4:
      return {static_cast<int>(lod), tex1_.MMIN == 4, -1};
    default: {
      // Between two levels: blend by the fraction of the level of detail, in sixteenths.
      const int level = static_cast<int>(lod);
      const bool linear = tex1_.MMIN == 5;
      if (level >= maxLevel) return {level, linear, -1};
      return {level, linear, static_cast<int>((lod - static_cast<float>(level)) * 16.0f)};
    }
  }
}

}  // namespace platform::gs
