// GIF packets for tests and benches of the graphics synthesiser: register writes (A+D), image uploads and
// read-backs, and a drawing context over a frame and a depth buffer.
#pragma once
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Synthesiser.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// GIF tag words.
inline std::uint64_t tsGifTag(std::uint32_t nloop, bool eop, std::uint32_t flg, std::uint32_t nreg, bool pre = false,
                              std::uint32_t prim = 0) {
  return nloop | (static_cast<std::uint64_t>(eop) << 15) | (static_cast<std::uint64_t>(pre) << 46) |
         (static_cast<std::uint64_t>(prim) << 47) | (static_cast<std::uint64_t>(flg) << 58) |
         (static_cast<std::uint64_t>(nreg & 0xF) << 60);
}

// One A+D packet with all the (register, value) pairs, sent on `path`.
inline void tsGsWrite(std::initializer_list<std::pair<std::uint32_t, std::uint64_t>> writes, int path = 3) {
  std::vector<std::uint64_t> q{tsGifTag(static_cast<std::uint32_t>(writes.size()), true, 0, 1), 0xE};
  for (const auto& [reg, value] : writes) {
    q.push_back(value);
    q.push_back(reg);
  }
  platform::gs::Transfer(path, q.data(), static_cast<std::uint32_t>(q.size() / 2));
}

inline std::uint64_t tsBitbltbuf(std::uint32_t sbp, std::uint32_t sbw, std::uint32_t spsm, std::uint32_t dbp,
                                 std::uint32_t dbw, std::uint32_t dpsm) {
  return sbp | (std::uint64_t{sbw} << 16) | (std::uint64_t{spsm} << 24) | (std::uint64_t{dbp} << 32) |
         (std::uint64_t{dbw} << 48) | (std::uint64_t{dpsm} << 56);
}
inline std::uint64_t tsTrxpos(int sx, int sy, int dx, int dy) {
  return static_cast<std::uint64_t>(sx) | (static_cast<std::uint64_t>(sy) << 16) |
         (static_cast<std::uint64_t>(dx) << 32) | (static_cast<std::uint64_t>(dy) << 48);
}
inline std::uint64_t tsTrxreg(int w, int h) {
  return static_cast<std::uint64_t>(w) | (static_cast<std::uint64_t>(h) << 32);
}

// Host→local: `bytes` of packed pixel data into a w × h rectangle at (x, y).
inline void tsGsUpload(std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y, int w, int h,
                       const void* data, std::size_t bytes) {
  using namespace platform::gs;
  tsGsWrite({{BITBLTBUF, tsBitbltbuf(0, 0, 0, bp, bw, psm)},
             {TRXPOS, tsTrxpos(0, 0, x, y)},
             {TRXREG, tsTrxreg(w, h)},
             {TRXDIR, 0}});
  const std::size_t qwords = (bytes + 15) / 16;
  std::vector<std::uint64_t> q(2 + qwords * 2, 0);
  q[0] = tsGifTag(static_cast<std::uint32_t>(qwords), true, 2, 0);
  std::memcpy(&q[2], data, bytes);
  platform::gs::Transfer(3, q.data(), static_cast<std::uint32_t>(q.size() / 2));
}

// Local→host: the packed pixels of a w × h rectangle at (x, y).
inline std::vector<std::uint8_t> tsGsDownload(std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y,
                                              int w, int h) {
  using namespace platform::gs;
  tsGsWrite({{BITBLTBUF, tsBitbltbuf(bp, bw, psm, 0, 0, 0)},
             {TRXPOS, tsTrxpos(x, y, 0, 0)},
             {TRXREG, tsTrxreg(w, h)},
             {TRXDIR, 1}});
  std::vector<std::uint8_t> out;
  std::uint8_t q[16];
  while (platform::gs::ReadTransfer(q, 1) == 1) out.insert(out.end(), q, q + 16);
  return out;
}

inline std::uint64_t tsXyz(int x16, int y16, std::uint32_t z) {
  return static_cast<std::uint64_t>(x16 & 0xFFFF) | (static_cast<std::uint64_t>(y16 & 0xFFFF) << 16) |
         (static_cast<std::uint64_t>(z) << 32);
}
inline std::uint64_t tsRgbaq(int r, int g, int b, int a, float q = 1.0f) {
  return static_cast<std::uint64_t>(r) | (static_cast<std::uint64_t>(g) << 8) | (static_cast<std::uint64_t>(b) << 16) |
         (static_cast<std::uint64_t>(a) << 24) | (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(q)) << 32);
}
inline std::uint64_t tsUv(int u16, int v16) {
  return static_cast<std::uint64_t>(u16) | (static_cast<std::uint64_t>(v16) << 16);
}
inline std::uint64_t tsSt(float s, float t) {
  return std::bit_cast<std::uint32_t>(s) | (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(t)) << 32);
}
// ALPHA: (A - B) × C >> 7 + D, with A, B, D of 0 source, 1 destination, 2 zero and C of 0 source alpha,
// 1 destination alpha, 2 `fix`.
inline std::uint64_t tsAlpha(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                             std::uint32_t fix = 0) {
  return a | b << 2 | c << 4 | d << 6 | std::uint64_t{fix} << 32;
}
inline std::uint64_t tsPrim(std::uint32_t kind, std::uint32_t flags = 0) {
  return kind | flags;
}
// PRIM flag bits.
constexpr std::uint32_t kTsIip = 1 << 3, kTsTme = 1 << 4, kTsFge = 1 << 5, kTsAbe = 1 << 6, kTsFst = 1 << 8;

// Context 1 drawing into a `width`-pixel-wide PSMCT32 frame at page 0, no offset, scissor over the frame,
// depth test off and depth writes masked, primitives from PRIM.
inline void tsGsDrawingContext(int width = 64, int height = 64, std::uint32_t framePsm = 0) {
  using namespace platform::gs;
  tsGsWrite({{FRAME_1, static_cast<std::uint64_t>((width + 63) / 64) << 16 | std::uint64_t{framePsm} << 24},
             {ZBUF_1, 1ull << 32},
             {XYOFFSET_1, 0},
             {SCISSOR_1, static_cast<std::uint64_t>(width - 1) << 16 | static_cast<std::uint64_t>(height - 1) << 48},
             {TEST_1, 1ull << 16 | 1ull << 17},
             {PRMODECONT, 1},
             {COLCLAMP, 1}});
}
