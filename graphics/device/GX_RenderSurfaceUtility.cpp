#include "graphics/device/GX_RenderSurfaceUtility.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceTransform.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TexturePS2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// GS registers.
constexpr std::uint64_t kRegPRIM = 0x00;
constexpr std::uint64_t kRegRGBAQ = 0x01;
constexpr std::uint64_t kRegST = 0x02;
constexpr std::uint64_t kRegXYZ2 = 0x05;
constexpr std::uint64_t kRegTEX0_1 = 0x06;
constexpr std::uint64_t kRegCLAMP_1 = 0x08;
constexpr std::uint64_t kRegXYOFFSET_1 = 0x18;
constexpr std::uint64_t kRegTEXA = 0x3B;
constexpr std::uint64_t kRegTEXFLUSH = 0x3F;
constexpr std::uint64_t kRegSCISSOR_1 = 0x40;
constexpr std::uint64_t kRegALPHA_1 = 0x42;
constexpr std::uint64_t kRegDIMX = 0x44;
constexpr std::uint64_t kRegDTHE = 0x45;
constexpr std::uint64_t kRegCOLCLAMP = 0x46;
constexpr std::uint64_t kRegTEST_1 = 0x47;
constexpr std::uint64_t kRegPABE = 0x49;
constexpr std::uint64_t kRegFBA_1 = 0x4A;
constexpr std::uint64_t kRegFRAME_1 = 0x4C;
constexpr std::uint64_t kRegZBUF_1 = 0x4E;

// The blend packet's ALPHA_1 by pixel-blend mode: Opaque Cs x FIX 128; Alpha (Cs - Cd) x As + Cd; Add
// Cs x FIX 128 + Cd; AlphaMultiplyDestination Cd x As + Cs; DestinationAlpha (Cs - Cd) x Ad + Cd.
struct BlendAlpha {
  int mode;
  std::uint64_t alpha;
  bool blended;
};
constexpr BlendAlpha kBlendAlpha[] = {
    {0, 0x80000000A8ull, false}, {2, 0x44ull, true},   {4, 0x8000000068ull, true},
    {11, 0x09ull, true},         {15, 0x54ull, false},
};
constexpr std::uint64_t kPrimTriangleStripTextured = 0x14;
constexpr std::uint64_t kPrimABE = 0x40;
// 0 -2 1 -1 / -4 2 -3 3 / 1 -1 0 -2 / -3 3 -4 2, rows top to bottom.
constexpr std::uint64_t kDitherMatrix = 0x2435607135247160ull;
constexpr int kBlendColumnWidth = 32;

// GS storage modes.
constexpr std::uint64_t kPsmCT32 = 0x00;
constexpr std::uint64_t kPsmCT24 = 0x01;
constexpr std::uint64_t kPsmCT16S = 0x0A;
constexpr std::uint64_t kPsmZ32 = 0x30;
constexpr std::uint64_t kPsmZ24 = 0x31;
constexpr std::uint64_t kPsmZ16 = 0x32;
constexpr std::uint64_t kPsmZ16S = 0x3A;

constexpr std::uint64_t kTestAlwaysNoDepth = 0x30002;  // ATST ALWAYS, ZTE 1, ZTST ALWAYS
constexpr std::uint64_t kTestATSTAlways = 0x2;
constexpr std::uint64_t kBlendTestZTE = 1ull << 16;
constexpr int kTestZTSTShift = 17;
constexpr std::uint64_t kZTSTAlways = 1;
constexpr std::uint64_t kZTSTGEqual = 2;
constexpr std::uint64_t kBlendZbufZMSK = 1ull << 32;
constexpr std::uint64_t kTexaTA0Opaque = 0x80;
constexpr std::uint64_t kTexaTA1 = 0x80ull << 32;
constexpr int kFramePageBytes = 8192;
constexpr int kSurfaceUtilityBlockBytes = 256;

// Render states, options and values the operations set.
constexpr gxRenderState kTextureBlendMode = static_cast<gxRenderState>(4);
constexpr gxRenderState kTextureClampMode = static_cast<gxRenderState>(6);
constexpr gxRenderState kTextureFilterMode = static_cast<gxRenderState>(7);
constexpr gxRenderState kPixelBlendMode = static_cast<gxRenderState>(8);
constexpr gxRenderState kFrameBufferWriteMask = static_cast<gxRenderState>(15);
constexpr gxRenderState kDitherMatrixType = static_cast<gxRenderState>(23);
constexpr gxRenderOption kDepthTest = static_cast<gxRenderOption>(6);
constexpr gxRenderOption kDepthWrite = static_cast<gxRenderOption>(7);
constexpr gxRenderOption kScreenSpaceTransform = static_cast<gxRenderOption>(14);
constexpr gxPixelBlendMode kBlendOpaque = static_cast<gxPixelBlendMode>(0);
constexpr gxPixelBlendMode kBlendAlphaMode = static_cast<gxPixelBlendMode>(2);
constexpr gxRenderPrimitiveType kScreenTriangleStrip = static_cast<gxRenderPrimitiveType>(10);

constexpr int kMaxWarpSteps = 20;

// Resample shift per filter, factor per scale.
constexpr float kFilterShift[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f};
constexpr float kScaleFactor[] = {0.5f, 1.0f, 2.0f};

// Green-to-alpha: the 16-bit frame view writes only the top byte of each halfword.
constexpr std::uint64_t kGreenToAlphaAlpha = 0x80000000A8ull;
constexpr std::uint64_t kGreenToAlphaTest = 0x30000;
constexpr std::uint64_t kGreenToAlphaFrameMask = 0x3FFF;
constexpr std::uint64_t kPsmCT16 = 0x02;
constexpr int kGreenToAlphaSpriteStep = 16;
constexpr int kGreenToAlphaSpriteWidth = 8;

// Hi-8 view: 8 bits per texel, the alpha byte of each 32-bit pixel as the index.
constexpr int kHi8Format = 27;

gxRenderDeviceBase& Device(const char* caller) {
  return gxInternal_GetRenderDevice(caller);
}

std::uint64_t FloatBits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

std::uint64_t Field(std::uint64_t value, int shift, int bits) {
  return (value & ((1ull << bits) - 1)) << shift;
}

bool IsDepth(const gxRenderSurface* surface) {
  return surface->GetSurfaceType() == gxRenderSurfaceType_DepthBuffer;
}

struct RegisterWrite {
  std::uint64_t reg;
  std::uint64_t value;
};

// One packet: DMA CNT, VIF FLUSHA + DIRECT, a GIF tag A+D of every write.
void AppendRegisterPacket(const std::vector<RegisterWrite>& writes) {
  const auto count = static_cast<std::uint32_t>(writes.size());
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(static_cast<int>(count) + 2);
  const std::uint64_t head[4] = {
      0x10000000ull | (count + 1),
      0x13000000ull | (std::uint64_t{0x50000000u | (count + 1)} << 32),
      std::uint64_t{count} | (1ull << 15) | (1ull << 60),
      0xE,
  };
  std::memcpy(at, head, sizeof head);
  std::memcpy(at + 8, writes.data(), writes.size() * sizeof(RegisterWrite));
}

// The texture format a surface is read as: its slot's, or the depth format of a depth buffer.
std::uint64_t SourceFormat(const gxRenderSurface* src, const gxTexturePS2* texture) {
  if (IsDepth(src)) {
    switch (src->GetBitsPerPixel()) {
      case 16:
        return kPsmZ16;
      case 24:
        return kPsmZ24;
      default:
        return kPsmZ32;
    }
  }
  const int format = texture->GetGSFormat();
  return format < 0 ? kPsmCT32 : static_cast<std::uint64_t>(format);
}

std::uint64_t DestinationFormat(const gxRenderSurface* dst) {
  const bool depth = IsDepth(dst);
  switch (dst->GetBitsPerPixel()) {
    case 16:
      return depth ? kPsmZ16S : kPsmCT16S;
    case 24:
      return depth ? kPsmZ24 : kPsmCT24;
    default:
      return depth ? kPsmZ32 : kPsmCT32;
  }
}

std::uint64_t FrameRegister(const gxRenderSurface* dst, std::uint64_t psm, std::uint32_t writeMask) {
  const auto base = static_cast<std::uint64_t>(dst->GetMemoryRange().start / kFramePageBytes);
  const auto width = static_cast<std::uint64_t>((dst->GetWidth() + 63) / 64);
  return Field(base, 0, 9) | Field(width, 16, 6) | Field(psm, 24, 6) | (std::uint64_t{~writeMask} << 32);
}

std::uint64_t XYOffsetRegister() {
  const auto x = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetX + 8.0f));
  const auto y = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetY + 8.0f));
  return (x & 0xFFFF) | ((y & 0xFFFF) << 32);
}

std::uint64_t ScissorRegister(int x0, int x1, int y0, int y1) {
  return Field(static_cast<std::uint64_t>(x0), 0, 11) | Field(static_cast<std::uint64_t>(x1), 16, 11) |
         Field(static_cast<std::uint64_t>(y0), 32, 11) | Field(static_cast<std::uint64_t>(y1), 48, 11);
}

// A surface pixel in the device's 12.4 screen coordinates.
int NativeX(const gxRenderSurface* dst, float x) {
  return gxPS2_ConvertScreenXToNative(x * dst->GetPixelScale().x * 16.0f / g_renderPrimitiveScaleX);
}

int NativeY(const gxRenderSurface* dst, float y) {
  return gxPS2_ConvertScreenYToNative(y * dst->GetPixelScale().y * 16.0f / g_renderPrimitiveScaleY);
}

void CheckSteps(int stepsX, int stepsY, const char* caller) {
  if (stepsX < 1 || stepsY < 1 || stepsX > kMaxWarpSteps || stepsY > kMaxWarpSteps) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "%s: %d x %d warp steps; the grid takes 1 to %d per axis\n", caller, stepsX, stepsY, kMaxWarpSteps));
    qorFatalErrorMinimal();
  }
}

struct WarpVertex {
  float x;
  float y;
  float s;
  float t;
  unsigned int colour;
};

// One strip per column pair, alternating the two columns, as 2-D triangle strips through the device.
void DrawWarpGrid(gxRenderDeviceBase& device, const std::vector<WarpVertex>& grid, int stepsX, int stepsY, float wrapS,
                  float wrapT) {
  std::vector<gxPrimitiveVertex> strip(static_cast<std::size_t>(2 * (stepsY + 1)));
  const auto z = static_cast<float>(g_depthConstant);
  for (int i = 0; i < stepsX; ++i) {
    for (int j = 0; j <= stepsY; ++j) {
      WarpVertex pair[2] = {grid[static_cast<std::size_t>(j * (stepsX + 1) + i)],
                            grid[static_cast<std::size_t>(j * (stepsX + 1) + i + 1)]};
      // A strip never spans the seam of a polar image: the larger of two coordinates half a source apart or
      // more is moved back by one source.
      if (wrapS > 0.0f && std::fabs(pair[0].s - pair[1].s) >= 0.5f * wrapS) {
        (pair[0].s > pair[1].s ? pair[0].s : pair[1].s) -= wrapS;
      }
      if (wrapT > 0.0f && std::fabs(pair[0].t - pair[1].t) >= 0.5f * wrapT) {
        (pair[0].t > pair[1].t ? pair[0].t : pair[1].t) -= wrapT;
      }
      for (int k = 0; k < 2; ++k) {
        strip[static_cast<std::size_t>(2 * j + k)] = {pair[k].x, pair[k].y, z, pair[k].colour, pair[k].s, pair[k].t};
      }
    }
    device.RenderPrimitive(kScreenTriangleStrip, strip.data(), static_cast<int>(strip.size()));
  }
}

// Device set-up around a warp: the source bound, the destination rendering, the 3-D pipeline left alone.
class WarpScope {
 public:
  WarpScope(gxRenderDeviceBase& device, gxRenderSurface* src, gxRenderSurface* dst, gxPixelBlendMode mode)
      : m_dst(dst), m_began(!dst->IsRendering()) {
    device.SetTexture(0, src->GetTexture());
    if (m_began) dst->BeginFrame();
    g_gxInternal_disable3DPipelineChanges = true;
    device.SetRenderOption(kDepthWrite, false);
    device.SetRenderOption(kDepthTest, false);
    device.SetRenderState(kTextureBlendMode, 2);
    device.SetRenderState(kPixelBlendMode, mode);
  }
  ~WarpScope() {
    if (m_began) m_dst->EndFrame();
    g_gxInternal_disable3DPipelineChanges = false;
  }

 private:
  gxRenderSurface* m_dst;
  bool m_began;
};

}  // namespace

bool g_forceResampleOffset = false;
float g_offsetX = 0.0f;
float g_offsetY = 0.0f;
float g_resampleAlpha = 0.5f;
float g_newFilterOffsetX = 0.0f;
float g_hackResampleSurfaceOffsetX = 0.0f;
bool g_hackForceBilinear = false;
bool g_hackFixPolarWrapU = false;
bool g_hackFixPolarWrapV = false;
bool g_gxInternal_disable3DPipelineChanges = false;
bool g_gxHackEnableBlendSurfaceRectVerticalStripOptimisation = true;
int g_scissorOffset = 0;

void gxRenderSurfaceUtility::BlendSurfaceRect(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& srcRect,
                                              const gxDeviceRect& dstRect, gxPixelBlendMode mode, float weight) {
  gxRenderDeviceBase& device = Device("gxRenderSurfaceUtility::BlendSurfaceRect");
  const BlendAlpha* blend = nullptr;
  for (const BlendAlpha& b : kBlendAlpha) {
    if (b.mode == static_cast<int>(mode)) blend = &b;
  }
  if (blend == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxRenderSurfaceUtility::BlendSurfaceRect: pixel-blend mode %d has no surface blend\n",
        static_cast<int>(mode)));
    qorFatalErrorMinimal();
  }
  auto* texture = static_cast<gxTexturePS2*>(src->GetTexture());
  if (texture == nullptr) {
    qorPlatformOutputDebugString("gxRenderSurfaceUtility::BlendSurfaceRect: the source has no texture view\n");
    return;
  }
  const std::uint64_t srcFormat = SourceFormat(src, texture);
  std::uint64_t tex0 = texture->GetTEX0RegisterValue(0);
  if (IsDepth(src)) tex0 = (tex0 & ~Field(0x3F, 20, 6)) | Field(srcFormat, 20, 6);
  const std::uint64_t texa = (srcFormat == kPsmCT24 ? kTexaTA0Opaque : 0) | kTexaTA1;
  const std::uint64_t dstFormat = DestinationFormat(dst);

  std::uint64_t zbuf = 0;
  std::uint64_t test = 0;
  if (const gxRenderSurface* depth = dst->GetDepthBuffer()) {
    const int bits = depth->GetBitsPerPixel();
    const std::uint64_t psm = bits == 24 ? kPsmZ24 : bits == 32 ? kPsmZ32 : 0;
    zbuf = Field(static_cast<std::uint64_t>(depth->GetMemoryRange().start / kFramePageBytes), 0, 9) |
           Field(psm, 24, 4) | (g_ps2GSRegisterArray[kRegZBUF_1] & kBlendZbufZMSK);
    const bool gequal = ((g_ps2GSRegisterArray[kRegTEST_1] >> kTestZTSTShift) & 3) == kZTSTGEqual;
    test = kTestATSTAlways | kBlendTestZTE | ((gequal ? kZTSTGEqual : kZTSTAlways) << kTestZTSTShift);
  } else {
    zbuf = kBlendZbufZMSK;
    test = kTestAlwaysNoDepth;
  }
  const bool sixteen = dstFormat == kPsmCT16S;
  const std::uint64_t dimx = sixteen && device.GetRenderState(kDitherMatrixType) == 0 ? kDitherMatrix : 0;
  const std::uint64_t prim = kPrimTriangleStripTextured | (blend->blended ? kPrimABE : 0);
  const int b = std::clamp(static_cast<int>(255.0f * weight), 0, 255);
  const std::uint64_t vertexAlpha = static_cast<std::uint64_t>((b >> 1) + (b >> 7));
  const std::uint64_t rgbaq = 0x80 | (0x80 << 8) | (0x80 << 16) | (vertexAlpha << 24) | (FloatBits(1.0f) << 32);
  const auto writeMask = static_cast<std::uint32_t>(device.GetRenderState(kFrameBufferWriteMask));

  std::vector<RegisterWrite> writes = {
      {0, kRegTEXFLUSH},
      {tex0, kRegTEX0_1},
      {texa, kRegTEXA},
      {FrameRegister(dst, dstFormat, writeMask), kRegFRAME_1},
      {XYOffsetRegister(), kRegXYOFFSET_1},
      {ScissorRegister(0, dst->GetWidth() - 1, 0, dst->GetHeight() - 1), kRegSCISSOR_1},
      {zbuf, kRegZBUF_1},
      {test, kRegTEST_1},
      {dimx, kRegDIMX},
      {sixteen ? 1ull : 0ull, kRegDTHE},
      {0, kRegTEXFLUSH},
      {blend->alpha, kRegALPHA_1},
      {prim, kRegPRIM},
      {rgbaq, kRegRGBAQ},
  };

  // Vertical columns 32 pixels wide, each edge bottom then top: one strip that stays in the texture cache.
  const mlVector2D& textureScale = src->GetPixelTextureScale();
  const float dstWidth = dstRect.GetWidth();
  const float srcWidth = srcRect.GetWidth();
  const auto z = static_cast<std::uint64_t>(g_depthConstant);
  std::vector<float> edges;
  if (g_gxHackEnableBlendSurfaceRectVerticalStripOptimisation) {
    const int first = static_cast<int>(std::floor(dstRect.left / kBlendColumnWidth));
    const int last = static_cast<int>(std::ceil(dstRect.right / kBlendColumnWidth));
    for (int i = first; i <= last; ++i) {
      edges.push_back(std::clamp(static_cast<float>(kBlendColumnWidth * i), dstRect.left, dstRect.right));
    }
  } else {
    edges = {dstRect.left, dstRect.right};
  }
  const auto y0 = static_cast<std::uint64_t>(NativeY(dst, dstRect.bottom)) & 0xFFFF;
  const auto y1 = static_cast<std::uint64_t>(NativeY(dst, dstRect.top)) & 0xFFFF;
  const float t0 = srcRect.bottom * textureScale.y;
  const float t1 = srcRect.top * textureScale.y;
  for (float x : edges) {
    const float u = dstWidth != 0.0f ? srcRect.left + (x - dstRect.left) * srcWidth / dstWidth : srcRect.left;
    const std::uint64_t s = FloatBits(u * textureScale.x);
    const auto xyz = (static_cast<std::uint64_t>(NativeX(dst, x)) & 0xFFFF) | (z << 32);
    writes.push_back({s | (FloatBits(t0) << 32), kRegST});
    writes.push_back({xyz | (y0 << 16), kRegXYZ2});
    writes.push_back({s | (FloatBits(t1) << 32), kRegST});
    writes.push_back({xyz | (y1 << 16), kRegXYZ2});
  }
  for (std::uint64_t reg : {kRegTEX0_1, kRegTEXA, kRegALPHA_1, kRegFRAME_1, kRegXYOFFSET_1, kRegSCISSOR_1, kRegZBUF_1,
                            kRegTEST_1, kRegDIMX, kRegDTHE}) {
    writes.push_back({g_ps2GSRegisterArray[reg], reg});
  }
  writes.push_back({0, kRegTEXFLUSH});
  AppendRegisterPacket(writes);
}

void gxRenderSurfaceUtility::CopySurfaceRect(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& srcRect,
                                             const gxDeviceRect& dstRect) {
  Device("gxRenderSurfaceUtility::CopySurfaceRect").SetRenderState(kTextureBlendMode, 0);
  if (g_forceResampleOffset) {
    BlendSurfaceRect(src, dst, srcRect, dstRect, kBlendAlphaMode, g_resampleAlpha);
  } else {
    BlendSurfaceRect(src, dst, srcRect, dstRect, kBlendOpaque, 1.0f);
  }
}

void gxRenderSurfaceUtility::CopySurface(gxRenderSurface* src, gxRenderSurface* dst) {
  CopySurfaceRect(src, dst, src->GetDeviceRect(), dst->GetDeviceRect());
}

void gxRenderSurfaceUtility::ResampleSurfaceRect(gxRenderSurface* src, gxRenderSurface* dst, int filterX, int filterY,
                                                 int scaleX, int scaleY, const gxDeviceRect& rect,
                                                 const mlVector2D& offset) {
  gxRenderDeviceBase& device = Device("gxRenderSurfaceUtility::ResampleSurfaceRect");
  g_gxInternal_disable3DPipelineChanges = true;
  auto shiftOf = [](int filter) { return filter >= 0 && filter <= 4 ? kFilterShift[filter] : 0.0f; };
  auto factorOf = [](int scale) { return scale >= 0 && scale <= 2 ? kScaleFactor[scale] : 1.0f; };
  float shiftX = shiftOf(filterX);
  float shiftY = shiftOf(filterY);
  const float factorX = factorOf(scaleX);
  const float factorY = factorOf(scaleY);
  if (factorX == 0.5f) shiftX -= 0.5f;
  if (factorY == 0.5f) shiftY -= 0.5f;
  if (g_forceResampleOffset) {
    shiftX = g_offsetX;
    shiftY = g_offsetY;
  }
  shiftX += g_newFilterOffsetX + g_hackResampleSurfaceOffsetX;
  gxDeviceRect srcRect = rect;
  srcRect.Translate(shiftX, shiftY);
  const gxDeviceRect dstRect(offset.x, offset.y, offset.x + factorX * rect.GetWidth(),
                             offset.y + factorY * rect.GetHeight());
  const bool began = !dst->IsRendering();
  if (began) dst->BeginFrame();
  auto half = [](int filter) { return filter == 3 || filter == 4; };
  const bool bilinear = g_hackForceBilinear || (factorX != 2.0f && factorY != 2.0f && (half(filterX) || half(filterY)));
  device.SetRenderState(kTextureFilterMode, bilinear ? 1 : 0);
  device.SetRenderOption(kDepthWrite, false);
  device.SetRenderOption(kDepthTest, false);
  {
    // Region clamp to the rectangle, so that filtering never reads outside it.
    const std::uint64_t clamp = 2 | (2 << 2) | Field(static_cast<std::uint64_t>(static_cast<int>(rect.left)), 4, 10) |
                                Field(static_cast<std::uint64_t>(static_cast<int>(rect.right - 1)), 14, 10) |
                                Field(static_cast<std::uint64_t>(static_cast<int>(rect.top)), 24, 10) |
                                Field(static_cast<std::uint64_t>(static_cast<int>(rect.bottom - 1)), 34, 10);
    gxPS2_GSRegisterContext clampContext(kRegCLAMP_1, clamp);
    device.SetRenderState(kTextureBlendMode, 0);
    if (g_forceResampleOffset) {
      BlendSurfaceRect(src, dst, srcRect, dstRect, kBlendAlphaMode, g_resampleAlpha);
    } else {
      BlendSurfaceRect(src, dst, srcRect, dstRect, kBlendOpaque, 1.0f);
    }
  }
  device.SetRenderState(kTextureFilterMode, 1);
  if (began) dst->EndFrame();
  g_gxInternal_disable3DPipelineChanges = false;
}

void gxRenderSurfaceUtility::ResampleSurface(gxRenderSurface* src, gxRenderSurface* dst, int filterX, int filterY,
                                             int scaleX, int scaleY) {
  ResampleSurfaceRect(src, dst, filterX, filterY, scaleX, scaleY, dst->GetDeviceRect(), mlVector2D(0.0f, 0.0f));
}

void gxRenderSurfaceUtility::ConvolveSurface(gxRenderSurface* surface, gxRenderSurface*, int, int height,
                                             const float* kernel, const gxDeviceRect& rect) {
  gxRenderDeviceBase& device = Device("gxRenderSurfaceUtility::ConvolveSurface");
  const bool horizontal = height == 1;
  const float shift = -2.0f + kernel[1] / (kernel[1] + kernel[2]);
  g_forceResampleOffset = true;
  g_offsetX = horizontal ? shift : 0.0f;
  g_offsetY = horizontal ? 0.0f : shift;
  g_resampleAlpha = (kernel[1] + kernel[2]) / (kernel[0] + kernel[1] + kernel[2]);
  device.SetRenderState(kPixelBlendMode, 0);
  device.SetRenderState(kPixelBlendMode, 2);
  // With the forced shift the filters only switch bilinear filtering on.
  ResampleSurfaceRect(surface, surface, horizontal ? 0 : 3, horizontal ? 3 : 0, 1, 1, rect, mlVector2D(0.0f, 0.0f));
  g_forceResampleOffset = false;
}

void gxRenderSurfaceUtility::TransformSurfaceInverseRect(gxRenderSurface* src, gxRenderSurface* dst,
                                                         gxRenderSurfaceTransform& transform, int stepsX, int stepsY,
                                                         gxPixelBlendMode mode, const gxDeviceRect& srcRect,
                                                         const gxDeviceRect& dstRect) {
  CheckSteps(stepsX, stepsY, "gxRenderSurfaceUtility::TransformSurfaceInverseRect");
  gxRenderDeviceBase& device = Device("gxRenderSurfaceUtility::TransformSurfaceInverseRect");
  const mlVector2D& scale = src->GetPixelTextureScale();
  std::vector<WarpVertex> grid;
  for (int j = 0; j <= stepsY; ++j) {
    for (int i = 0; i <= stepsX; ++i) {
      const float x = 2.0f * static_cast<float>(i) / static_cast<float>(stepsX) - 1.0f;
      const float y = 2.0f * static_cast<float>(j) / static_cast<float>(stepsY) - 1.0f;
      float tx = 0.0f;
      float ty = 0.0f;
      unsigned int colour = 0xFFFFFFFF;
      transform.Transform(x, y, tx, ty, colour);
      grid.push_back({dstRect.left + (x + 1.0f) * 0.5f * dstRect.GetWidth(),
                      dstRect.top + (y + 1.0f) * 0.5f * dstRect.GetHeight(),
                      scale.x * (srcRect.left + 0.5f * (tx + 1.0f) * srcRect.GetWidth()),
                      scale.y * (srcRect.top + 0.5f * (ty + 1.0f) * srcRect.GetHeight()), colour});
    }
  }
  WarpScope scope(device, src, dst, mode);
  const float wrapS = g_hackFixPolarWrapU ? scale.x * static_cast<float>(src->GetWidth()) : 0.0f;
  const float wrapT = g_hackFixPolarWrapV ? scale.y * static_cast<float>(src->GetHeight()) : 0.0f;
  DrawWarpGrid(device, grid, stepsX, stepsY, wrapS, wrapT);
}

void gxRenderSurfaceUtility::TransformSurface(gxRenderSurface* src, gxRenderSurface* dst,
                                              gxRenderSurfaceTransform& transform, int stepsX, int stepsY,
                                              gxPixelBlendMode mode) {
  CheckSteps(stepsX, stepsY, "gxRenderSurfaceUtility::TransformSurface");
  gxRenderDeviceBase& device = Device("gxRenderSurfaceUtility::TransformSurface");
  const mlVector2D& scale = src->GetPixelTextureScale();
  const auto srcWidth = static_cast<float>(src->GetWidth());
  const auto srcHeight = static_cast<float>(src->GetHeight());
  const auto dstWidth = static_cast<float>(dst->GetWidth());
  const auto dstHeight = static_cast<float>(dst->GetHeight());
  std::vector<WarpVertex> grid;
  for (int j = 0; j <= stepsY; ++j) {
    for (int i = 0; i <= stepsX; ++i) {
      const float fi = static_cast<float>(i) / static_cast<float>(stepsX);
      const float fj = static_cast<float>(j) / static_cast<float>(stepsY);
      float tx = 0.0f;
      float ty = 0.0f;
      unsigned int colour = 0xFFFFFFFF;
      transform.Transform(2.0f * fi - 1.0f, 2.0f * fj - 1.0f, tx, ty, colour);
      grid.push_back({(tx + 1.0f) * 0.5f * dstWidth, (ty + 1.0f) * 0.5f * dstHeight, fi * scale.x * srcWidth,
                      fj * scale.y * srcHeight, colour});
    }
  }
  WarpScope scope(device, src, dst, mode);
  DrawWarpGrid(device, grid, stepsX, stepsY, 0.0f, 0.0f);
}

void gxRenderSurfaceUtility::CopyGreenToAlphaRect(gxRenderSurface* src, gxRenderSurface* dst,
                                                  const gxDeviceRect& rect) {
  gxCopyGreenToAlpha_PS2(src, dst, rect);
}

void gxRenderSurfaceUtility::CopyGreenToAlpha(gxRenderSurface* src, gxRenderSurface* dst) {
  gxCopyGreenToAlpha_PS2(src, dst, src->GetDeviceRect());
}

gxTexturePS2* gxRenderSurfaceUtility::CreateHi8Texture(gxRenderSurface* surface, gxGSMemSlot* slot,
                                                       const unsigned int* palette) {
  return gxCreateHi8Texture_PS2(surface, slot, palette);
}

void gxCopyGreenToAlpha_PS2(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& rect) {
  gxRenderDeviceBase& device = Device("gxCopyGreenToAlpha_PS2");
  auto* texture = static_cast<gxTexturePS2*>(src->GetTexture());
  if (texture == nullptr) {
    qorPlatformOutputDebugString("gxCopyGreenToAlpha_PS2: the source has no texture view over GS memory\n");
    return;
  }
  gxRenderSurface* previousTarget = device.GetRenderTarget();
  const bool began = !dst->IsRendering();
  if (began) dst->BeginFrame();

  const int left = static_cast<int>(rect.left);
  const int top = static_cast<int>(rect.top);
  const int right = static_cast<int>(rect.right);
  const int bottom = static_cast<int>(rect.bottom);
  device.SetRenderOption(kScreenSpaceTransform, false);
  gxDeviceViewport viewport{left, top, right - left, bottom - top, 0xFFFFFFFF, 0, 0.0f, 1.0f};
  device.SetViewport(viewport);
  SetGSRegisterPair(kRegSCISSOR_1, ScissorRegister(left - g_scissorOffset, right - 1 + g_scissorOffset,
                                                   top - g_scissorOffset, 2 * bottom - 1 + g_scissorOffset));
  device.SetRenderOption(kDepthTest, false);
  device.SetRenderOption(kDepthWrite, false);
  struct Saved {
    gxRenderState state;
    int value;
  } saved[] = {{kTextureFilterMode, 0}, {kPixelBlendMode, 0}, {kTextureBlendMode, 0}};
  for (Saved& s : saved) {
    s.value = device.GetRenderState(s.state);
    device.SetRenderState(s.state, 0);
  }

  gxTextureNative_Playstation2_ImageData* level = texture->ImageData(texture->GetConverterData().paletteCount);
  gxGSMemSlot* slot = level->GetGSMemSlot();
  const std::uint16_t ownBlock = slot ? slot->blockAddress : 0;
  const std::uint16_t ownFormat = slot ? slot->format : 0;
  {
    gxPS2_GSRegisterContext alpha(kRegALPHA_1, kGreenToAlphaAlpha);
    gxPS2_GSRegisterContext test(kRegTEST_1, kGreenToAlphaTest);
    gxPS2_GSRegisterContext fba(kRegFBA_1, 0);
    gxPS2_GSRegisterContext colclamp(kRegCOLCLAMP, 1);
    gxPS2_GSRegisterContext pabe(kRegPABE, 0);
    const std::uint64_t frame = g_ps2GSRegisterArray[kRegFRAME_1];
    const std::uint64_t frame16 = (frame & 0xFFFFFFFFull & ~Field(0x3F, 24, 6)) |
                                  Field(IsDepth(src) ? kPsmZ16 : kPsmCT16, 24, 6) | (kGreenToAlphaFrameMask << 32);
    SetGSRegister(kRegFRAME_1, frame16);

    // Two bands of half the height; each binds the texture view at the band's first block, and the sprites in
    // the 16-bit view copy the green byte (top of the low halfword) into the alpha byte (top of the high).
    const mlVector2D& scale = src->GetPixelTextureScale();
    const int height = bottom - top;
    const int bandHeight = height / 2;
    int offset = top * src->GetWidth() * 4;
    for (int band = 0; band < 2; ++band) {
      const int bandTop = top + band * bandHeight;
      if (slot) {
        slot->blockAddress =
            static_cast<std::uint16_t>((src->GetMemoryRange().start + offset) / kSurfaceUtilityBlockBytes);
        slot->format = static_cast<std::uint16_t>(ownFormat == gxPSMCT16 ? static_cast<int>(gxPSMCT16S)
                                                                         : static_cast<int>(ownFormat));
      }
      device.SetTexture(0, texture);
      SetGSRegister(kRegTEXA, kTexaTA1);
      const std::uint64_t tex0 = texture->GetTEX0RegisterValue(0);
      SetGSRegister(kRegTEX0_1, (tex0 & ~Field(0x3F, 20, 6)) | Field(kPsmCT16, 20, 6));
      SetGSRegister(kRegTEXFLUSH, 0);
      const float v0 = std::fmod(2.0f * static_cast<float>(bandTop), static_cast<float>(height)) * scale.y;
      const float v1 = static_cast<float>(std::min(2 * bandHeight, height)) * scale.y;
      int sprite = 0;
      for (int x = left + kGreenToAlphaSpriteWidth; x < right; x += kGreenToAlphaSpriteStep, ++sprite) {
        const float u = (static_cast<float>(left) + static_cast<float>(sprite * kGreenToAlphaSpriteStep)) * scale.x;
        const gxScreenVertex a{static_cast<float>(x), static_cast<float>(2 * bandTop), 0xFFFFFFFF, u, v0};
        const gxScreenVertex b{static_cast<float>(x + kGreenToAlphaSpriteWidth),
                               static_cast<float>(2 * (bandTop + bandHeight)), 0xFFFFFFFF,
                               u + kGreenToAlphaSpriteWidth * scale.x, v1};
        device.RenderRect(a, b);
      }
      offset += bandHeight * src->GetWidth() * 4;
    }
    device.SetTexture(0, nullptr);
    SetGSRegister(kRegFRAME_1, frame);
  }
  if (slot) {
    slot->blockAddress = ownBlock;
    slot->format = ownFormat;
  }
  if (began) {
    dst->EndFrame();
    device.SetRenderTarget(previousTarget);
  }
  for (const Saved& s : saved) {
    if (s.value != 0) device.SetRenderState(s.state, s.value);
  }
}

gxTexturePS2* gxCreateHi8Texture_PS2(gxRenderSurface* surface, gxGSMemSlot* slot, const unsigned int* palette) {
  g_gxPS2_enableTextureSystemMemoryAllocation = false;
  auto* texture = new gxTexturePS2(surface->GetWidth(), surface->GetWidth(), 8);
  g_gxPS2_enableTextureSystemMemoryAllocation = true;
  texture->SetOption(gxTexture::TextureOptionSurface, true);
  texture->SetPaletteEntryArray(palette);
  texture->SetPaletteCount(1);
  texture->SetActivePalette(0);
  gxTextureNative_Playstation2_ImageData* image = texture->ImageData(1);
  slot->image = image;
  slot->format = kHi8Format;
  slot->blockAddress = static_cast<std::uint16_t>(surface->GetMemoryRange().start / kSurfaceUtilityBlockBytes);
  image->AddedToGSMem(slot);
  image->bufferWidth = surface->GetWidth();
  return texture;
}
