// Pieces the shader programs share: row-vector matrices read from data memory, the decoded vertices of a
// batch, screen-space GIF vertices and a writer that builds a GIF packet in data memory and kicks it.
#pragma once
#include "platform/vu/VU_Microprogram.h"

#include <cstdint>

namespace platform::vu::support {

// The four quadwords at `address` as matrix rows; points are row vectors (p . M).
struct Matrix {
  float m[4][4];
  Matrix() = default;
  Matrix(const MicroprogramContext& c, std::uint32_t address);
  void Transform(const float in[4], float out[4]) const;
};

// GS screen space with the window offset: positions are kept to this range before they become 12.4 fixed.
constexpr float kScreenLimit = 4095.0f;

// GIF tag words.
constexpr std::uint32_t kTagEop = 0x8000;
constexpr std::uint32_t kTagNloopMask = 0x7FFF;
// PRIM's attribute bits (IIP, TME, FGE, ABE, AA1, CTXT, FIX) without the type and FST.
constexpr std::uint32_t kPrimAttributes = 0x6F8;
constexpr std::uint32_t kPrimLine = 1;
constexpr std::uint32_t kPrimTriangleStrip = 4;
constexpr std::uint32_t kPrimSprite = 6;
// The PRIM field of a tag template (bits 47-57).
std::uint32_t TagPrim(const std::uint32_t* tag);

// Builds a GIF packet from `start` upward; Kick sets EOP on the last tag written and sends it.
class GifWriter {
 public:
  GifWriter(const MicroprogramContext& c, std::uint32_t start) : m_c(c), m_start(start), m_at(start) {}

  // PACKED tag with PRE, PRIM, NLOOP and the register list (`nreg` registers, first in the low nibble).
  void Tag(std::uint32_t prim, std::uint32_t nloop, std::uint32_t nreg, std::uint64_t regs);
  // A quadword copied as it stands (a tag without EOP, register writes).
  void Copy(const std::uint32_t* quadword);
  void Copy(std::uint32_t address, std::uint32_t count);
  void St(float s, float t, float q);
  void Rgbaq(const std::uint32_t* rgba);
  // XYZF2 from screen coordinates (pixels, depth); `noKick` sets ADC.
  void Xyz(float x, float y, float z, bool noKick = false);
  // Sends the packet when it holds anything; returns whether it did.
  bool Kick();
  bool Empty() const { return m_at == m_start; }
  std::uint32_t End() const { return m_at; }

 private:
  std::uint32_t* Next();

  const MicroprogramContext& m_c;
  std::uint32_t m_start;
  std::uint32_t m_at;
  std::uint32_t m_lastTag = 0;
  bool m_hasTag = false;
};

// A vertex in homogeneous screen space (p . model-to-screen): false when it lies behind the camera, else
// the pixel position and depth in `screen`.
bool Project(const Matrix& toScreen, const float model[4], float screen[3]);
// Whether a projected position lies inside the drawable screen range.
bool OnScreen(const float screen[3]);

// A line end in clip space with its colour (0-255 a channel).
struct ClipVertex {
  float clip[4];
  float colour[4];
};
// Cuts the line to -W <= X, Y, Z <= W (colours interpolated); false when nothing is left.
bool ClipLine(ClipVertex& a, ClipVertex& b);

// The batch header at `h`: vertex count (at most `limit`), layout code and row value.
struct BatchHeader {
  std::uint32_t count;
  std::uint32_t layout;
  float row;
};
BatchHeader ReadHeader(const MicroprogramContext& c, std::uint32_t h, std::uint32_t limit);

// Sprite-radius batches: colour at H + 1 + 2i, (x, y, z, size) at H + 2 + 2i.
struct SpriteVertex {
  float model[4];
  float size;
  std::uint32_t rgba[4];
};
constexpr std::uint32_t kSpriteSlotQuadwords = 2;
constexpr std::uint32_t kMaximumSpriteBatch = 9;
std::uint32_t ReadSpriteBatch(const MicroprogramContext& c, std::uint32_t h, SpriteVertex* out);

// Quadwords of data memory kept aside and put back (a batch another stage draws in place, matrices a pass
// replaces).
class Saved {
 public:
  static constexpr std::uint32_t kMaximumQuadwords = 272;
  // From `address`, `count` quadwords (at most kMaximumQuadwords, and no further than the memory's end).
  Saved(const MicroprogramContext& c, std::uint32_t address, std::uint32_t count);
  void Restore() const;

 private:
  const MicroprogramContext& m_c;
  std::uint32_t m_address;
  std::uint32_t m_count;
  std::uint32_t m_words[kMaximumQuadwords * 4];
};

// Copies `count` quadwords within data memory.
void CopyQuadwords(const MicroprogramContext& c, std::uint32_t to, std::uint32_t from, std::uint32_t count);

// Whether the program runs as the renderer's stage; otherwise (a start of its own) it only leaves its
// entry as the resume point.
bool AtStage(MicroprogramContext& c);

// Runs the program named `program` as a stage over the same batch, with its context at `context`.
void RunStage(const MicroprogramContext& c, const char* program, std::uint32_t context);

// The stored form of `value` under the VIF row `row` (the inverse of packet::DecodeFraction).
float EncodeFraction(float value, float row);

// The stand-alone screen programs' drawing (the boot loading screen, the warp transition): flat sprites in
// pixels from the screen's centre, built in a packet area of data memory [start, end) and kicked each time
// the area is full and at the end.
class SpriteWriter {
 public:
  SpriteWriter(MicroprogramContext& c, std::uint32_t start, std::uint32_t end);
  ~SpriteWriter() { Kick(); }
  SpriteWriter(const SpriteWriter&) = delete;
  SpriteWriter& operator=(const SpriteWriter&) = delete;

  // A sprite over [x0, x1) x [y0, y1), colour 0xAABBGGRR.
  void Add(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t colour);
  void Kick();

  // Points the drawing context at frame buffer `fbp` (640 wide), the depth test passing everything, through
  // a packet at `start`.
  static void SetTarget(MicroprogramContext& c, std::uint32_t start, std::uint32_t fbp);

 private:
  void Vertex(std::uint32_t address, std::int32_t x, std::int32_t y);

  MicroprogramContext& m_c;
  std::uint32_t m_start;
  std::uint32_t m_capacity;
  std::uint32_t m_count = 0;
};

}  // namespace platform::vu::support
