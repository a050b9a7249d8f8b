// The console device's 2-D drawing: lines, triangles, rectangles, screen sprites and screen strips and lines
// written straight into the display list as GIF packets for the GS (no VU1 program).
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_PacketMakerPath2Big.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "platform/dma/DMA_Packet.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kRectPrimSpriteTextured = 0x56;
constexpr std::uint64_t kRectPrimSprite = 0x46;
constexpr std::uint64_t kRectPrimStripTextured = 0x54;
constexpr std::uint64_t kRectPrimStrip = 0x44;
constexpr int kRectColumnWidth = 32;
constexpr std::uint64_t kRectDmaCnt = 0x10000000;
constexpr std::uint64_t kRectVifDirect = 0x50000000;
constexpr std::uint32_t kRectVifFlush = 0x11000000;
// GIF tag: EOP bit 15, PRE bit 46, PRIM bits 47-57, PACKED, NREG 3 of ST, RGBAQ and XYZ2.
constexpr std::uint64_t kRectGifEop = 1ull << 15;
constexpr std::uint64_t kRectGifPre = 1ull << 46;
constexpr std::uint64_t kRectGifRegs = 0x2 | (0x1 << 4) | (0x5 << 8);
constexpr std::uint64_t kRectPackedAdc = 1ull << 47;  // XYZ2 packed, high half: the no-kick flag
constexpr std::uint64_t kLinePrim = 0x49;             // line, Gouraud, alpha blending
constexpr std::uint64_t kTrianglePrim = 0x5B;         // triangle, Gouraud, textured, alpha blending
constexpr std::uint64_t kScreenSpritePrim = 0x5E;     // sprite, Gouraud, textured, alpha blending
// REGLIST register numbers.
constexpr std::uint64_t kRegPrim = 0x0;
constexpr std::uint64_t kRegRgbaq = 0x1;
constexpr std::uint64_t kRegSt = 0x2;
constexpr std::uint64_t kRegXyz2 = 0x5;
constexpr std::uint64_t kGifReglist = 1ull << 58;

std::uint32_t Half(std::uint32_t byte) {
  return (byte >> 1) + (byte >> 7);
}

// 0xAARRGGBB to GS order (red first). Alpha is always scaled so that 255 becomes 128 (the blend's 1.0); the
// colour only when a texture modulates by it, since untextured the GS draws it as it stands.
void GsColour(std::uint32_t c, bool modulates, std::uint32_t out[4]) {
  const std::uint32_t r = (c >> 16) & 0xFF;
  const std::uint32_t g = (c >> 8) & 0xFF;
  const std::uint32_t b = c & 0xFF;
  out[0] = modulates ? Half(r) : r;
  out[1] = modulates ? Half(g) : g;
  out[2] = modulates ? Half(b) : b;
  out[3] = Half(c >> 24);
}

void PutQuadword(std::uint32_t*& at, std::uint64_t low, std::uint64_t high) {
  std::memcpy(at, &low, 8);
  std::memcpy(at + 2, &high, 8);
  at += 4;
}

// One packed vertex: ST (Q 1.0), RGBAQ, XYZ2.
void PutVertex(std::uint32_t*& at, float u, float v, const std::uint32_t colour[4], float x, float y, bool adc) {
  const std::uint64_t one = std::bit_cast<std::uint32_t>(1.0f);
  PutQuadword(at, std::bit_cast<std::uint32_t>(u) | std::uint64_t{std::bit_cast<std::uint32_t>(v)} << 32, one);
  PutQuadword(at, colour[0] | std::uint64_t{colour[1]} << 32, colour[2] | std::uint64_t{colour[3]} << 32);
  const auto px = static_cast<std::uint64_t>(gxPS2_ConvertScreenXToNative(x)) & 0xFFFF;
  const auto py = static_cast<std::uint64_t>(gxPS2_ConvertScreenYToNative(y)) & 0xFFFF;
  PutQuadword(at, px | py << 32, std::uint64_t{g_depthConstant} | (adc ? kRectPackedAdc : 0));
}

std::uint64_t SnappedCoordinate(float value, float snap) {
  return std::bit_cast<std::uint32_t>(value + snap) & 0xFFFF;
}

std::uint64_t Rgbaq(const std::uint32_t c[4]) {
  return c[0] | c[1] << 8 | c[2] << 16 | std::uint64_t{c[3]} << 24 |
         std::uint64_t{std::bit_cast<std::uint32_t>(1.0f)} << 32;
}

std::uint64_t St(float u, float v) {
  return std::bit_cast<std::uint32_t>(u) | std::uint64_t{std::bit_cast<std::uint32_t>(v)} << 32;
}

std::uint64_t Xyz2(float x, float y) {
  const auto px = static_cast<std::uint64_t>(gxPS2_ConvertScreenXToNative(x)) & 0xFFFF;
  const auto py = static_cast<std::uint64_t>(gxPS2_ConvertScreenYToNative(y)) & 0xFFFF;
  return px | py << 16 | std::uint64_t{g_depthConstant} << 32;
}

// A REGLIST packet: DMA CNT, VIF DIRECT, the GIF tag, then the register values two to a quadword (a last
// odd value padded). `regs` lists `nreg` register numbers, four bits each.
class RegListPacket {
 public:
  RegListPacket(int values, int nloop, int nreg, std::uint64_t regs, std::uint64_t tagBits = 0) {
    const int data = (values + 1) / 2;
    m_at = gxPS2Internal_ReserveQuadwords(data + 2);
    PutQuadword(m_at, kRectDmaCnt | static_cast<std::uint64_t>(data + 1),
                (kRectVifDirect | static_cast<std::uint64_t>(data + 1)) << 32);
    PutQuadword(m_at,
                static_cast<std::uint64_t>(nloop) | kRectGifEop | kGifReglist | tagBits |
                    static_cast<std::uint64_t>(nreg) << 60,
                regs);
  }
  void Add(std::uint64_t value) {
    std::memcpy(m_at + 2 * m_half, &value, 8);
    if (++m_half == 2) {
      m_at += 4;
      m_half = 0;
    }
  }
  ~RegListPacket() {
    if (m_half == 1) Add(0);
  }

 private:
  std::uint32_t* m_at;
  int m_half = 0;
};

}  // namespace

void gxRenderDevicePS2::RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) {
  const bool textured = IsStageTextured(0);
  std::uint32_t colour[4];
  GsColour(a.colour, textured, colour);
  const int c0 = static_cast<int>(a.x) / kRectColumnWidth;
  const int c1 = (static_cast<int>(b.x) + kRectColumnWidth - 1) / kRectColumnWidth;
  if (c1 - c0 < 2) {
    constexpr int kQuadwords = 9;
    std::uint32_t* at = gxPS2Internal_ReserveQuadwords(kQuadwords);
    const std::uint64_t prim = textured ? kRectPrimSpriteTextured : kRectPrimSprite;
    PutQuadword(at, kRectDmaCnt | (kQuadwords - 1), (kRectVifDirect | (kQuadwords - 2)) << 32);
    PutQuadword(at, 2 | kRectGifEop | kRectGifPre | prim << 47 | 3ull << 60, kRectGifRegs);
    PutVertex(at, b.u, b.v, colour, b.x, b.y, true);
    PutVertex(at, a.u, a.v, colour, a.x, a.y, false);
    PutQuadword(at, 0, kRectVifFlush);
    return;
  }
  // Wide: a strip of 32-pixel columns, so that each column's texture reads stay in the GS texture cache.
  const int vertices = 2 * (c1 - c0) + 2;
  const int qwc = 3 * vertices + 2;
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(qwc + 1);
  const std::uint64_t prim = textured ? kRectPrimStripTextured : kRectPrimStrip;
  PutQuadword(at, kRectDmaCnt | static_cast<std::uint64_t>(qwc),
              (kRectVifDirect | static_cast<std::uint64_t>(qwc - 1)) << 32);
  PutQuadword(at, static_cast<std::uint64_t>(vertices) | kRectGifEop | kRectGifPre | prim << 47 | 3ull << 60,
              kRectGifRegs);
  const float low = std::min(a.x, b.x);
  const float high = std::max(a.x, b.x);
  for (int k = c0; k <= c1; ++k) {
    const float x = std::clamp(static_cast<float>(k * kRectColumnWidth), low, high);
    const float u = b.x != a.x ? a.u + (x - a.x) / (b.x - a.x) * (b.u - a.u) : a.u;
    PutVertex(at, u, b.v, colour, x, b.y, false);
    PutVertex(at, u, a.v, colour, x, a.y, false);
  }
  PutQuadword(at, 0, kRectVifFlush);
}

void gxRenderDevicePS2::RenderLine2D(const gxScreenVertex& a, const gxScreenVertex& b) {
  std::uint32_t ca[4];
  std::uint32_t cb[4];
  GsColour(a.colour, false, ca);
  GsColour(b.colour, false, cb);
  RegListPacket packet(5, 1, 5, kRegPrim | kRegRgbaq << 4 | kRegXyz2 << 8 | kRegRgbaq << 12 | kRegXyz2 << 16);
  packet.Add(kLinePrim);
  packet.Add(Rgbaq(ca));
  packet.Add(Xyz2(a.x, a.y));
  packet.Add(Rgbaq(cb));
  packet.Add(Xyz2(b.x, b.y));
}

void gxRenderDevicePS2::RenderTriangle2D(const gxScreenVertex& a, const gxScreenVertex& b, const gxScreenVertex& c) {
  BindNullTextureIfEmpty(0);
  // One loop of ten registers: PRIM, then ST, RGBAQ, XYZ2 for each corner.
  std::uint64_t regs = kRegPrim;
  for (int i = 0; i < 3; ++i) regs |= (kRegSt | kRegRgbaq << 4 | kRegXyz2 << 8) << (4 + 12 * i);
  RegListPacket packet(10, 1, 10, regs);
  packet.Add(kTrianglePrim);
  for (const gxScreenVertex* v : {&a, &b, &c}) {
    std::uint32_t colour[4];
    GsColour(v->colour, true, colour);
    packet.Add(St(v->u, v->v));
    packet.Add(Rgbaq(colour));
    packet.Add(Xyz2(v->x, v->y));
  }
}

void gxRenderDevicePS2::RenderScreenSprites(const gxPrimitiveVertex* vertices, int count) {
  const int sprites = count / 2;
  if (sprites <= 0) return;
  BindNullTextureIfEmpty(0);
  // One tag writing PRIM, then per sprite a tag of two loops of ST, RGBAQ, XYZ2.
  const int quadwords = 2 + 1 + 4 * sprites;
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(quadwords);
  PutQuadword(at, kRectDmaCnt | static_cast<std::uint64_t>(quadwords - 1),
              (kRectVifDirect | static_cast<std::uint64_t>(quadwords - 1)) << 32);
  PutQuadword(at, 1 | kGifReglist | 1ull << 60, kRegPrim);
  PutQuadword(at, kScreenSpritePrim, 0);
  for (int i = 0; i < sprites; ++i) {
    const gxPrimitiveVertex& first = vertices[2 * i];
    std::uint32_t colour[4];
    GsColour(first.colour, true, colour);
    const bool last = i + 1 == sprites;
    PutQuadword(at, 2 | (last ? kRectGifEop : 0) | kGifReglist | 3ull << 60, kRegSt | kRegRgbaq << 4 | kRegXyz2 << 8);
    // Two loops of ST, RGBAQ, XYZ2: six values in three quadwords.
    const gxPrimitiveVertex& second = vertices[2 * i + 1];
    PutQuadword(at, St(first.u, first.v), Rgbaq(colour));
    PutQuadword(at, Xyz2(first.x, first.y), St(second.u, second.v));
    PutQuadword(at, Rgbaq(colour), Xyz2(second.x, second.y));
  }
}

void gxRenderDevicePS2::RenderScreenPrimitive(unsigned int gsPrim, const gxPrimitiveVertex* vertices, int count) {
  if (count <= 0) return;
  const bool textured = IsStageTextured(0);
  const int registers = textured ? 3 : 2;
  const int quadwords = 4 + (registers * count + 1) / 2;
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(quadwords);
  sceVif1Packet packet;
  sceVif1PkInit(&packet, at, quadwords);
  gxPacketMakerPath2Big maker(&packet, gsPrim, textured);
  maker.StartPrimitive();
  // Adding the snap offset leaves the 12.4 fixed-point coordinate in the low 16 bits of the float.
  for (int i = 0; i < count; ++i) {
    const gxPrimitiveVertex& v = vertices[i];
    std::uint32_t c[4];
    // Untextured, the GS draws the vertex colour as it stands; a texture modulates by it (0x80 is 1.0).
    GsColour(v.colour, textured, c);
    if (textured) maker.AddGsData(St(v.u, v.v));
    maker.AddGsData(Rgbaq(c));
    maker.AddGsData(SnappedCoordinate(v.x, g_renderPrimitiveOffsetX_snap) |
                    SnappedCoordinate(v.y, g_renderPrimitiveOffsetY_snap) << 16 |
                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.z)) << 32);
  }
  maker.EndPacketCnt();
}
