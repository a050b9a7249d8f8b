/*
 * Carries a batch in VU data memory to a GIF packet sent with Xgkick. Batches are decoded into
 * vertices, a matrix and the screen tests place them, and a writer lays the packet down quadword
 * by quadword. The writers keep only addresses and a reference to the context, so the context must
 * outlive them. A GifWriter sends nothing until Kick is called, while SpriteWriter also kicks when
 * full and on destruction. RunStage lets one program run another over the same memory, with Saved
 * to put quadwords back afterwards.
 */
#include "platform/vu/VU_ProgramSupport.h"

#include "platform/ee/EE_Process.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <cstring>

namespace platform::vu::support {

Matrix::Matrix(const MicroprogramContext& c, std::uint32_t address) {
  for (std::uint32_t i = 0; i < 4; ++i) std::memcpy(m[i], c.Vector(address + i), sizeof m[i]);
}

// `in` and `out` must not overlap: `in` is still being read after the first element of `out` is
// written.
void Matrix::Transform(const float in[4], float out[4]) const {
  for (int j = 0; j < 4; ++j) out[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + in[3] * m[3][j];
}

std::uint32_t TagPrim(const std::uint32_t* tag) {
  return (tag[1] >> 15) & 0x7FF;
}

std::uint32_t* GifWriter::Next() {
  return m_c.Quadword(m_at++);
}

// FLG stays 0 (PACKED) and EOP stays clear until Kick. A caller may pass NLOOP 0 and patch word 0
// once the count is known, but before Kick, since the patch would wipe EOP.
void GifWriter::Tag(std::uint32_t prim, std::uint32_t nloop, std::uint32_t nreg, std::uint64_t regs) {
  m_lastTag = m_at;
  m_hasTag = true;
  std::uint32_t* tag = Next();
  tag[0] = nloop & kTagNloopMask;
  tag[1] = (1u << 14) | (prim & 0x7FF) << 15 | (nreg & 0xF) << 28;
  tag[2] = static_cast<std::uint32_t>(regs);
  tag[3] = static_cast<std::uint32_t>(regs >> 32);
}

void GifWriter::Copy(const std::uint32_t* quadword) {
  std::memcpy(Next(), quadword, 16);
}

void GifWriter::Copy(std::uint32_t address, std::uint32_t count) {
  // A copied block opens with a tag of its own.
  m_lastTag = m_at;
  // Lets Kick send a packet made of a copied block alone; EOP then goes on the block's first
  // quadword.
  m_hasTag = true;
  for (std::uint32_t i = 0; i < count; ++i) Copy(m_c.Quadword(address + i));
}

// In PACKED mode the GIF holds Q from ST and applies it at the next RGBAQ, so St has to come
// before Rgbaq.
void GifWriter::St(float s, float t, float q) {
  float* st = reinterpret_cast<float*>(Next());
  st[0] = s;
  st[1] = t;
  st[2] = q;
  st[3] = 0.0f;
}

void GifWriter::Rgbaq(const std::uint32_t* rgba) {
  std::uint32_t* out = Next();
  // The GIF takes the low 8 bits of each word, so without the cap 300 would come out as 44.
  for (int i = 0; i < 4; ++i) out[i] = std::min<std::uint32_t>(rgba[i], 255);
}

void GifWriter::Xyz(float x, float y, float z, bool noKick) {
  std::uint32_t* xyz = Next();
  xyz[0] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(x * 16.0f), 0, 0xFFFF));
  xyz[1] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(y * 16.0f), 0, 0xFFFF));
  // XYZF2 holds a 24-bit depth starting at bit 4 of this word, hence the limit 2^24 - 1 and the
  // shift.
  xyz[2] = static_cast<std::uint32_t>(std::clamp(z, 0.0f, 16777215.0f)) << 4;
  xyz[3] = noKick ? 0x8000u : 0u;
}

// The writer is not rewound, so the next packet needs a new GifWriter.
bool GifWriter::Kick() {
  if (!m_hasTag) return false;
  m_c.Quadword(m_lastTag)[0] |= kTagEop;
  m_c.Xgkick(m_start);
  return true;
}

bool Project(const Matrix& toScreen, const float model[4], float screen[3]) {
  float h[4];
  toScreen.Transform(model, h);
  // Written as a negated comparison so that a NaN W is rejected too; `screen` is then left
  // unwritten.
  if (!(h[3] > 0.0f)) return false;
  const float q = 1.0f / h[3];
  screen[0] = h[0] * q;
  screen[1] = h[1] * q;
  screen[2] = h[2] * q;
  return true;
}

bool OnScreen(const float screen[3]) {
  return screen[0] >= 0.0f && screen[0] <= kScreenLimit && screen[1] >= 0.0f && screen[1] <= kScreenLimit;
}

namespace {

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  ClipVertex r{};
  for (int k = 0; k < 4; ++k) {
    r.clip[k] = a.clip[k] + (b.clip[k] - a.clip[k]) * t;
    r.colour[k] = a.colour[k] + (b.colour[k] - a.colour[k]) * t;
  }
  return r;
}

}  // namespace

// Keeps the part t0..t1 of the line that is inside all six planes, where da and db are the ends'
// signed distances, negative outside. With da = -1 and db = 3 the line enters at t = -1 / -4 =
// 0.25. The divisor cannot be 0, as only one end is negative there. The ends are changed only on
// success.
bool ClipLine(ClipVertex& a, ClipVertex& b) {
  float t0 = 0.0f;
  float t1 = 1.0f;
  for (int plane = 0; plane < 6; ++plane) {
    const int axis = plane / 2;
    const float sign = plane % 2 == 0 ? 1.0f : -1.0f;
    const float da = a.clip[3] + sign * a.clip[axis];
    const float db = b.clip[3] + sign * b.clip[axis];
    if (da < 0.0f && db < 0.0f) return false;
    if (da < 0.0f) t0 = std::max(t0, da / (da - db));
    if (db < 0.0f) t1 = std::min(t1, da / (da - db));
    if (t0 > t1) return false;
  }
  // Both cuts are measured on the original line, so `a` is replaced only after `b` has been
  // computed.
  const ClipVertex start = Lerp(a, b, t0);
  b = Lerp(a, b, t1);
  a = start;
  return true;
}

BatchHeader ReadHeader(const MicroprogramContext& c, std::uint32_t h, std::uint32_t limit) {
  const std::uint32_t* header = c.Quadword(h);
  BatchHeader b{};
  b.count = std::min<std::uint32_t>(header[0] & 0x7FFF, limit);
  b.layout = header[1];
  std::memcpy(&b.row, &header[2], sizeof b.row);
  return b;
}

// `out` needs room for kMaximumSpriteBatch vertices. Any layout other than the compressed radius
// one is read as plain floats.
std::uint32_t ReadSpriteBatch(const MicroprogramContext& c, std::uint32_t h, SpriteVertex* out) {
  const BatchHeader header = ReadHeader(c, h, kMaximumSpriteBatch);
  const bool compressed = header.layout == packet::kLayoutCompressedRadius;
  // The radius row is R(p - 10): the position row divided by 1024.
  const float radiusRow = header.row / 1024.0f;
  for (std::uint32_t i = 0; i < header.count; ++i) {
    SpriteVertex& v = out[i];
    std::memcpy(v.rgba, c.Quadword(h + 1 + kSpriteSlotQuadwords * i), sizeof v.rgba);
    const float* p = c.Vector(h + 2 + kSpriteSlotQuadwords * i);
    for (int k = 0; k < 3; ++k) v.model[k] = compressed ? packet::DecodeFraction(p[k], header.row) : p[k];
    v.model[3] = 1.0f;
    v.size = compressed ? packet::DecodeFraction(p[3], radiusRow) : p[3];
  }
  return header.count;
}

Saved::Saved(const MicroprogramContext& c, std::uint32_t address, std::uint32_t count) : m_c(c), m_address(address) {
  const std::uint32_t end = static_cast<std::uint32_t>(c.unit.MemoryQuadwords());
  // An address at or past the end gives 0 instead of an unsigned wrap. With 1024 quadwords of
  // memory, address 1000 and count 50 keep 24.
  m_count = std::min({count, kMaximumQuadwords, address < end ? end - address : 0u});
  // One check and one copy for the whole range: the programs keep batches aside many times a frame.
  if (m_count > 0) std::memcpy(m_words, c.Span(address, m_count), std::size_t{m_count} * 16);
}

void Saved::Restore() const {
  if (m_count > 0) std::memcpy(m_c.Span(m_address, m_count), m_words, std::size_t{m_count} * 16);
}

// Copies upward one quadword at a time, so overlapping ranges come through intact only when `to`
// is below `from`.
void CopyQuadwords(const MicroprogramContext& c, std::uint32_t to, std::uint32_t from, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) std::memcpy(c.Quadword(to + i), c.Quadword(from + i), 16);
}

bool AtStage(MicroprogramContext& c) {
  if (c.entry == packet::kStageEntry) return true;
  c.resume = c.entry;
  return false;
}

void RunStage(const MicroprogramContext& c, const char* program, std::uint32_t context) {
  const Microprogram stage = FindMicroprogram(ImageNameHash(program));
  if (stage == nullptr) platform::ee::Fail("vu: no program named %s", program);
  // The stage shares the unit's memory and the batch addresses but has its own context, so the
  // resume point it leaves does not reach the caller.
  MicroprogramContext sub{c.unit, packet::kStageEntry, 0, c.itop, c.top};
  sub.context = context;
  stage(sub);
}

// 0 is stored as `row` itself and 1 as just under row + 1, so the fraction never reaches the next
// whole step.
float EncodeFraction(float value, float row) {
  return row + value * (32767.0f / 32768.0f);
}

namespace {

// GS registers and GIF tag fields the screen programs write.
constexpr std::uint64_t kRegisterTest1 = 0x47;
constexpr std::uint64_t kRegisterFrame1 = 0x4C;
constexpr std::uint64_t kRegistersAd = 0xE;          // A+D
constexpr std::uint64_t kRegistersSprite = 0x551;    // RGBAQ, XYZ2, XYZ2
constexpr std::uint64_t kTestDepthAlways = 0x30000;  // ZTE 1, ZTST 1
constexpr std::uint64_t kFrameWidth640 = 10;         // FBW in 64-pixel units; PSMCT32
constexpr std::int32_t kCentre = 2048;               // primitive coordinate of the screen's centre

// Also serves A+D writes, where the low half is the register's value and the high half its
// address.
void WriteTag(std::uint32_t* q, std::uint64_t low, std::uint64_t high) {
  q[0] = static_cast<std::uint32_t>(low);
  q[1] = static_cast<std::uint32_t>(low >> 32);
  q[2] = static_cast<std::uint32_t>(high);
  q[3] = static_cast<std::uint32_t>(high >> 32);
}

}  // namespace

// One quadword goes to the tag and three to each sprite: start 100 and end 200 give 99 / 3 = 33.
// An area too small for a sprite makes Add do nothing.
SpriteWriter::SpriteWriter(MicroprogramContext& c, std::uint32_t start, std::uint32_t end)
    : m_c(c), m_start(start), m_capacity(end > start + 1 ? (end - start - 1) / 3 : 0) {}

void SpriteWriter::Add(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t colour) {
  if (m_capacity == 0) return;
  // Must come before the address is worked out, because Kick sets the count back to 0.
  if (m_count == m_capacity) Kick();
  const std::uint32_t at = m_start + 1 + 3 * m_count;
  std::uint32_t* rgba = m_c.Quadword(at);
  for (int i = 0; i < 4; ++i) rgba[i] = (colour >> (8 * i)) & 0xFF;
  Vertex(at + 1, x0, y0);
  Vertex(at + 2, x1, y1);
  ++m_count;
}

void SpriteWriter::Vertex(std::uint32_t address, std::int32_t x, std::int32_t y) {
  std::uint32_t* q = m_c.Quadword(address);
  // Converts to 12.4 fixed point: x = -320 gives 1728 * 16 = 27648.
  q[0] = static_cast<std::uint32_t>(std::clamp(kCentre + x, 0, 4095) * 16);
  q[1] = static_cast<std::uint32_t>(std::clamp(kCentre + y, 0, 4095) * 16);
  q[2] = 0;
  q[3] = 0;
}

void SpriteWriter::Kick() {
  if (m_count == 0) return;
  // The tag is written last because NLOOP, one loop per sprite, is known only now. The other
  // fields are EOP, PRE, PRIM and NREG 3.
  const std::uint64_t tag = m_count | (1ull << 15) | (1ull << 46) | (std::uint64_t{kPrimSprite} << 47) |
                            (std::uint64_t{3} << 60);
  WriteTag(m_c.Quadword(m_start), tag, kRegistersSprite);
  m_c.Xgkick(m_start);
  m_count = 0;
}

// Overwrites three quadwords from `start`, so sprites still waiting in that area must be kicked
// first.
void SpriteWriter::SetTarget(MicroprogramContext& c, std::uint32_t start, std::uint32_t fbp) {
  WriteTag(c.Quadword(start), 2 | (1ull << 15) | (std::uint64_t{1} << 60), kRegistersAd);
  WriteTag(c.Quadword(start + 1), kTestDepthAlways, kRegisterTest1);
  WriteTag(c.Quadword(start + 2), (fbp & 0x1FF) | (kFrameWidth640 << 16), kRegisterFrame1);
  c.Xgkick(start);
}

}  // namespace platform::vu::support
