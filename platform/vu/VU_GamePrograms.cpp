#include "platform/vu/VU_GamePrograms.h"

#include "platform/ee/EE_Process.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::vu {
namespace {

namespace vp = packet;
namespace gc = context::game;
using support::Matrix;

struct Vec3 {
  float x, y, z;
};

float Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Normalised(const Vec3& v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

Vec3 Xyz(const float* q) {
  return {q[0], q[1], q[2]};
}

// x to the power given by the row pair (the bits of 1.0 times (1 - power), power): the exponent's bits
// scaled, which is what the rows are laid out for. 0 for x at or below 0.
float RowPower(float x, float bias, float power) {
  if (!(x > 0.0f)) return 0.0f;
  const float bits = power * static_cast<float>(std::bit_cast<std::uint32_t>(x)) + bias;
  if (!(bits > 0.0f)) return 0.0f;
  if (bits >= 4278190080.0f) return std::numeric_limits<float>::max();
  return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// A colour channel: truncated and clamped to 0-255 (NaN gives 0).
std::uint32_t Byte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<std::uint32_t>(value);
}

// The batch at ITOP as a stage sees it: normals (or colours) at the colour slot, positions by the layout.
class Batch {
 public:
  Batch(const MicroprogramContext& c, const char* program) : m_c(c) {
    const std::uint32_t* header = c.Quadword(c.itop);
    const std::uint32_t count = header[0] & 0x7FFF;
    if (count > vp::kMaximumBatch) {
      platform::ee::Fail("vu: %s: batch at 0x%X holds %u vertices (at most %u)", program, c.itop, count,
                         vp::kMaximumBatch);
    }
    m_count = count;
    m_layout = header[1];
    m_row = std::bit_cast<float>(header[2]);
    c.Span(c.itop, 1 + vp::kSlotQuadwords * m_count);
  }

  std::uint32_t Count() const { return m_count; }

  Vec3 Normal(std::uint32_t i) const {
    const float* n = m_c.Vector(Slot(i) + 1);
    const float row = vp::RowFloat(4);
    return {vp::DecodeFraction(n[0], row), vp::DecodeFraction(n[1], row), vp::DecodeFraction(n[2], row)};
  }
  Vec3 Position(std::uint32_t i) const {
    const float* p = m_c.Vector(Slot(i) + 2);
    if (!Compressed()) return {p[0], p[1], p[2]};
    return {vp::DecodeFraction(p[0], m_row), vp::DecodeFraction(p[1], m_row), vp::DecodeFraction(p[2], m_row)};
  }
  void SetPosition(std::uint32_t i, const Vec3& v) const {
    float* p = m_c.Vector(Slot(i) + 2);
    const float values[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) p[k] = Compressed() ? support::EncodeFraction(values[k], m_row) : values[k];
  }
  void St(std::uint32_t i, float st[2]) const {
    const float* q = m_c.Vector(Slot(i));
    const float row = vp::RowFloat(4);
    st[0] = vp::DecodeFraction(q[0], row);
    st[1] = vp::DecodeFraction(q[1], row);
  }
  // The vertex's texture coordinates, as they came, into the second pass's place (z, w of its slot).
  void MoveStToSecondPass(std::uint32_t i) const {
    float* q = m_c.Vector(Slot(i));
    q[2] = q[0];
    q[3] = q[1];
  }
  void SetSt(std::uint32_t i, float s, float t) const {
    float* q = m_c.Vector(Slot(i));
    const float row = vp::RowFloat(4);
    q[0] = support::EncodeFraction(s, row);
    q[1] = support::EncodeFraction(t, row);
  }
  // The second pass's coordinates (z, w of the slot), encoded as the first's.
  void SetSecondSt(std::uint32_t i, float s, float t) const {
    float* q = m_c.Vector(Slot(i));
    const float row = vp::RowFloat(4);
    q[2] = support::EncodeFraction(s, row);
    q[3] = support::EncodeFraction(t, row);
  }
  // Each channel truncated and clamped to a byte.
  void SetColour(std::uint32_t i, float r, float g, float b, float a) const {
    std::uint32_t* rgba = m_c.Quadword(Slot(i) + 1);
    const float values[4] = {r, g, b, a};
    for (int k = 0; k < 4; ++k) rgba[k] = Byte(values[k]);
  }

 private:
  std::uint32_t Slot(std::uint32_t i) const { return m_c.itop + 1 + vp::kSlotQuadwords * i; }
  bool Compressed() const { return m_layout == vp::kLayoutCompressed || m_layout == vp::kLayoutCompressedRadius; }

  const MicroprogramContext& m_c;
  std::uint32_t m_count = 0;
  std::uint32_t m_layout = 0;
  float m_row = 0.0f;
};

// The stage's context rows, checked to lie in data memory.
const float* Rows(const MicroprogramContext& c, std::uint32_t quadwords) {
  return reinterpret_cast<const float*>(c.Span(c.context, quadwords));
}

const float* Row(const float* rows, std::uint32_t i) {
  return rows + 4 * i;
}

// The position through four rows, divided by w: false behind the camera.
bool Project(const float* rows, const Vec3& p, float out[2]) {
  Matrix m;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) m.m[r][k] = rows[4 * r + k];
  const float in[4] = {p.x, p.y, p.z, 1.0f};
  float h[4];
  m.Transform(in, h);
  if (!(h[3] > 0.0f)) {
    out[0] = out[1] = 0.0f;
    return false;
  }
  out[0] = h[0] / h[3];
  out[1] = h[1] / h[3];
  return true;
}

// Screen-copy coordinates from flip . projection rows (half scale and offset applied here).
void ScreenCoordinates(const float* rows, const Vec3& p, float st[2]) {
  Project(rows, p, st);
  st[0] = 0.5f * st[0] + 0.5f;
  st[1] = 0.5f * st[1] + 0.5f;
}

// The wave of one harmonic (direction x, y, amplitude, phase) at a model-space point.
float Wave(const float* harmonic, float frequency, const Vec3& p) {
  return harmonic[2] * std::sin(frequency * (harmonic[0] * p.x + harmonic[1] * p.y) + harmonic[3]);
}

// ---- lighting ----

// Hard diffuse: full light on the lit side, ambient alone on the other, no gradient between.
void HardDiffuse(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_HardDiffuse");
  const float* rows = Rows(c, gc::kHardDiffuseQuadwords);
  const float* light = Row(rows, gc::kHardDiffuseLight);
  const float* colour = Row(rows, gc::kHardDiffuseColour);
  const float* material = Row(rows, gc::kHardDiffuseMaterial);
  const Vec3 direction = Xyz(light);
  const float strength = std::sqrt(Dot(direction, direction));
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const float d = Dot(batch.Normal(i), direction) > 0.0f ? strength : 0.0f;
    const float ambient = 128.0f * light[3];
    batch.SetColour(i, material[0] * (ambient + d * colour[0]), material[1] * (ambient + d * colour[1]),
                    material[2] * (ambient + d * colour[2]), material[3] * 128.0f);
  }
}

// Diffuse, a back light and a rim towards the silhouette (reflective intensity, sharpened by the falloff).
void FirstPassReflection(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_FirstPassReflection");
  const float* rows = Rows(c, gc::kReflectionQuadwords);
  const float* eyeRow = Row(rows, gc::kReflectionEye);
  const float* light = Row(rows, gc::kReflectionLight);
  const float* lightColour = Row(rows, gc::kReflectionLightColour);
  const float* material = Row(rows, gc::kReflectionMaterial);
  const float* intensity = Row(rows, gc::kReflectionIntensity);
  const float* back = Row(rows, gc::kReflectionBackLight);
  const float* backColour = Row(rows, gc::kReflectionBackColour);
  const float w = eyeRow[3] != 0.0f ? eyeRow[3] : 1.0f;
  const Vec3 eye{eyeRow[0] / w, eyeRow[1] / w, eyeRow[2] / w};
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    const Vec3 v = Normalised({eye.x - p.x, eye.y - p.y, eye.z - p.z});
    const float d = std::max(0.0f, Dot(n, Xyz(light))) * light[3];
    const float b = std::max(0.0f, Dot(n, Xyz(back)));
    const float rim = intensity[0] * std::pow(std::clamp(1.0f - std::fabs(Dot(n, v)), 0.0f, 1.0f),
                                              std::max(intensity[1], 0.0f));
    float out[4];
    for (int k = 0; k < 3; ++k)
      out[k] = 128.0f * (material[k] * (back[3] + d * lightColour[k]) + b * backColour[k] + rim);
    out[3] = 128.0f * material[3];
    batch.SetColour(i, out[0], out[1], out[2], out[3]);
  }
}

// Diffuse with a one-colour specular highlight (the half vector's power by the rows' bit form) and a back light.
void MonochromeHighlight(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_MonochromeSpecular");
  const float* rows = Rows(c, gc::kSpecularQuadwords);
  const float* eyeRow = Row(rows, gc::kSpecularEye);
  const float* light = Row(rows, gc::kSpecularLight);
  const float* lightColour = Row(rows, gc::kSpecularLightColour);
  const float* material = Row(rows, gc::kSpecularMaterial);
  const float* power = Row(rows, gc::kSpecularPower);
  const float* back = Row(rows, gc::kSpecularBackLight);
  const float* backColour = Row(rows, gc::kSpecularBackColour);
  const float w = eyeRow[3] != 0.0f ? eyeRow[3] : 1.0f;
  const Vec3 eye{eyeRow[0] / w, eyeRow[1] / w, eyeRow[2] / w};
  const Vec3 l = Xyz(light);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    const Vec3 v = Normalised({eye.x - p.x, eye.y - p.y, eye.z - p.z});
    const Vec3 h = Normalised({l.x + v.x, l.y + v.y, l.z + v.z});
    const float d = std::max(0.0f, Dot(n, l)) * light[3];
    const float b = std::max(0.0f, Dot(n, Xyz(back)));
    const float specular = power[3] * RowPower(Dot(n, h), power[0], power[1]);
    float out[3];
    for (int k = 0; k < 3; ++k)
      out[k] = 128.0f * material[k] * (back[3] + d * lightColour[k] + b * backColour[k]) + specular;
    batch.SetColour(i, out[0], out[1], out[2], 128.0f * material[3]);
  }
}

// Glass: diffuse and ambient by their factors, alpha from the Fresnel term (bias + factor x (1 - |n.v|)^2).
void Glass(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_Glass");
  const float* rows = Rows(c, gc::kGlassQuadwords);
  const Vec3 eye = Xyz(Row(rows, gc::kGlassEye));
  const float* colour = Row(rows, gc::kGlassColour);
  const Vec3 l = Xyz(Row(rows, gc::kGlassLight));
  const float* f = Row(rows, gc::kGlassFactors);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    const Vec3 v = Normalised({eye.x - p.x, eye.y - p.y, eye.z - p.z});
    const float lit = f[0] * std::max(0.0f, Dot(n, l)) + f[1];
    const float edge = 1.0f - std::fabs(Dot(n, v));
    const float fresnel = std::min(1.0f, f[3] + f[2] * edge * edge);
    batch.SetColour(i, colour[0] * lit, colour[1] * lit, colour[2] * lit, colour[3] * fresnel);
  }
}

// Membrane: the material colour, its alpha (1 - |n.v|) + offset, so the edges are the thickest.
void Membrane(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_Membrane");
  const float* rows = Rows(c, gc::kMembraneQuadwords);
  const float* eyeRow = Row(rows, gc::kMembraneEye);
  const float* colour = Row(rows, gc::kMembraneColour);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    const Vec3 v = Normalised({eyeRow[0] - p.x, eyeRow[1] - p.y, eyeRow[2] - p.z});
    const float thickness = std::clamp(1.0f - std::fabs(Dot(n, v)) + eyeRow[3], 0.0f, 1.0f);
    batch.SetColour(i, colour[0], colour[1], colour[2], colour[3] * thickness);
  }
}

// Shield impact: the material colour, alpha minimum + range x (n . direction)^falloff.
void ShieldImpact(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_ShieldImpact");
  const float* rows = Rows(c, gc::kShieldImpactQuadwords);
  const Vec3 direction = Xyz(Row(rows, gc::kImpactDirection));
  const float* colour = Row(rows, gc::kImpactColour);
  const float* f = Row(rows, gc::kImpactFalloff);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const float facing = RowPower(Dot(batch.Normal(i), direction), f[0], f[1]);
    batch.SetColour(i, colour[0], colour[1], colour[2], f[2] + f[3] * facing);
  }
}

// Electric shock: each vertex pushed out along its normal by the expansion, coordinates shifted by the
// offset, in the shock colour.
void ElectricShock(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_ElectricShock");
  const float* rows = Rows(c, gc::kElectricShockQuadwords);
  const float* offset = Row(rows, gc::kShockOffset);
  const float* colour = Row(rows, gc::kShockColour);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    batch.SetPosition(i, {p.x + n.x * offset[2], p.y + n.y * offset[2], p.z + n.z * offset[2]});
    float st[2];
    batch.St(i, st);
    batch.SetSt(i, st[0] + offset[0], st[1] + offset[1]);
    batch.SetColour(i, colour[0], colour[1], colour[2], colour[3]);
  }
}

// Motion blur: vertices whose normal follows the trail move along it in the end colour; the rest keep their
// place in the start colour.
void MotionBlur(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_MotionBlur");
  const float* rows = Rows(c, gc::kMotionBlurQuadwords);
  const Vec3 trail = Xyz(Row(rows, gc::kBlurTrail));
  const float* start = Row(rows, gc::kBlurStart);
  const float* end = Row(rows, gc::kBlurEnd);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    if (Dot(batch.Normal(i), trail) > 0.0f) {
      const Vec3 p = batch.Position(i);
      batch.SetPosition(i, {p.x + trail.x, p.y + trail.y, p.z + trail.z});
      batch.SetColour(i, end[0], end[1], end[2], end[3]);
    } else {
      batch.SetColour(i, start[0], start[1], start[2], start[3]);
    }
  }
}

// ---- screen copies ----

// Crystal: the screen copy under the vertex shifted by the normal times the refraction coefficient, in the
// crystal colour lit by the light (half ambient).
void Crystal(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_Crystal");
  const float* rows = Rows(c, gc::kCrystalQuadwords);
  const float refraction = Row(rows, gc::kCrystalRefraction)[3];
  const float* colour = Row(rows, gc::kCrystalColour);
  const Vec3 l = Xyz(Row(rows, gc::kCrystalLight));
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    float st[2];
    ScreenCoordinates(Row(rows, gc::kCrystalScreen), batch.Position(i), st);
    batch.SetSt(i, st[0] + n.x * refraction * gc::kRefractionShift, st[1] + n.y * refraction * gc::kRefractionShift);
    const float lit = 0.5f + 0.5f * std::max(0.0f, Dot(n, l));
    batch.SetColour(i, colour[0] * lit, colour[1] * lit, colour[2] * lit, colour[3]);
  }
}

// The model-space directions of the screen's x, its y (downwards: the rows carry the flip) and its depth
// (away from the eye) in projection rows, each of unit length: the columns of the rows' x, y and w.
struct ScreenAxes {
  Vec3 right, down, ahead;
};

ScreenAxes AxesOf(const float* rows) {
  const auto column = [rows](int k) { return Normalised({rows[k], rows[4 + k], rows[8 + k]}); };
  return {column(0), column(1), column(3)};
}

// Chrome: its texture, an environment map, by the view reflected about the normal, taken on the screen's axes
// as a sphere map (straight back at the eye its middle, the sky above, the ground below), white lit by the
// light (quarter ambient).
void Chrome(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_Chrome");
  const float* rows = Rows(c, gc::kChromeQuadwords);
  const float* colour = Row(rows, gc::kChromeColour);
  const Vec3 eye = Xyz(Row(rows, gc::kChromeEye));
  const Vec3 l = Xyz(Row(rows, gc::kChromeLight));
  const ScreenAxes axes = AxesOf(Row(rows, gc::kChromeScreen));
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    const Vec3 v = Normalised({p.x - eye.x, p.y - eye.y, p.z - eye.z});
    const float twice = 2.0f * Dot(n, v);
    const Vec3 r{v.x - twice * n.x, v.y - twice * n.y, v.z - twice * n.z};
    const float x = Dot(r, axes.right);
    const float y = Dot(r, axes.down);
    const float towardsEye = 1.0f - Dot(r, axes.ahead);
    const float m = 2.0f * std::sqrt(x * x + y * y + towardsEye * towardsEye);
    batch.SetSt(i, m > 0.0f ? 0.5f + x / m : 0.5f, m > 0.0f ? 0.5f + y / m : 0.5f);
    const float lit = 0.25f + 0.75f * std::max(0.0f, Dot(n, l));
    batch.SetColour(i, colour[0] * lit, colour[1] * lit, colour[2] * lit, colour[3]);
  }
}

// Ice: the screen copy bent by the surface, its own texture over it. The first pass samples the copy where
// the point the refraction coefficient moves along the normal (inwards for a negative one) lands on the
// screen; the element's own coordinates go to the second pass, which the colour lights (ambient and diffuse
// factors) and whose alpha grows towards the silhouette, where the crystal catches the most light.
void Ice(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_Ice");
  const float* rows = Rows(c, gc::kIceQuadwords);
  const float* eyeRow = Row(rows, gc::kIceEye);
  const Vec3 eye = Xyz(eyeRow);
  const float depth = eyeRow[3] * gc::kRefractionDepth;
  const float* white = Row(rows, gc::kIceWhite);
  const Vec3 l = Xyz(Row(rows, gc::kIceLight));
  const float* material = Row(rows, gc::kIceMaterial);
  const float diffuse = material[0];
  const float ambient = material[1];
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    batch.MoveStToSecondPass(i);
    float st[2];
    ScreenCoordinates(Row(rows, gc::kIceScreen), {p.x + n.x * depth, p.y + n.y * depth, p.z + n.z * depth}, st);
    batch.SetSt(i, st[0], st[1]);
    const float lit = std::min(1.0f, 0.5f * ambient + diffuse * std::max(0.0f, Dot(n, l)));
    const float edge = 1.0f - std::fabs(Dot(n, Normalised({p.x - eye.x, p.y - eye.y, p.z - eye.z})));
    batch.SetColour(i, white[0] * lit, white[1] * lit, white[2] * lit, material[3] * edge * edge);
  }
}

// Heat haze: the screen copy at the vertex (screen-map rows) rippled by the two harmonics, in the faded colour.
void HeatHaze(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_HeatHaze");
  const float* rows = Rows(c, gc::kHeatHazeQuadwords);
  const float* waves = Row(rows, gc::kHazeWaves);
  const float* h1 = Row(rows, gc::kHazeHarmonic1);
  const float* h2 = Row(rows, gc::kHazeHarmonic2);
  const float* colour = Row(rows, gc::kHazeColour);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 p = batch.Position(i);
    float st[2];
    Project(Row(rows, gc::kHazeScreen), p, st);
    const float a = waves[0] * std::sin(waves[1] * Dot(Xyz(h1), p) + h1[3]);
    const float b = waves[2] * std::sin(waves[3] * Dot(Xyz(h2), p) + h2[3]);
    batch.SetSt(i, st[0] + a * gc::kRippleShift, st[1] + b * gc::kRippleShift);
    batch.SetColour(i, colour[0], colour[1], colour[2], colour[3]);
  }
}

// Shield wobble (heat-haze rows): each vertex moved along its normal by the two harmonics' waves.
void ShieldWobble(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_ShieldWobble");
  const float* rows = Rows(c, gc::kHeatHazeQuadwords);
  const float* waves = Row(rows, gc::kHazeWaves);
  const float* h1 = Row(rows, gc::kHazeHarmonic1);
  const float* h2 = Row(rows, gc::kHazeHarmonic2);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 n = batch.Normal(i);
    const Vec3 p = batch.Position(i);
    const float w = waves[0] * std::sin(waves[1] * Dot(Xyz(h1), p) + h1[3]) +
                    waves[2] * std::sin(waves[3] * Dot(Xyz(h2), p) + h2[3]);
    batch.SetPosition(i, {p.x + n.x * w, p.y + n.y * w, p.z + n.z * w});
  }
}

// Translucent water: the screen copy under the vertex (screen-map rows) rippled by the two harmonics.
void TranslucentWater(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_TranslucentWater");
  const float* rows = Rows(c, gc::kTranslucentWaterQuadwords);
  const float* frequencies = Row(rows, gc::kTranslucentFrequencies);
  const float* h1 = Row(rows, gc::kTranslucentHarmonic1);
  const float* h2 = Row(rows, gc::kTranslucentHarmonic2);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 p = batch.Position(i);
    float st[2];
    Project(Row(rows, gc::kTranslucentScreen), p, st);
    const float a = Wave(h1, frequencies[1], p);
    const float b = Wave(h2, frequencies[3], p);
    batch.SetSt(i, st[0] + a * gc::kRippleShift, st[1] + b * gc::kRippleShift);
  }
}

// Warp gate: the first pass the screen copy under the vertex (screen-map rows) rippled by the two water
// harmonics; the second the element's own coordinates moved by the texture translation (the gate's own
// texture, in slot 1, scrolls over the rippled picture behind it).
void WarpGate(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_WarpGate");
  const float* rows = Rows(c, gc::kWarpGateQuadwords);
  const float* frequencies = Row(rows, gc::kWarpGateFrequencies);
  const float* h1 = Row(rows, gc::kWarpGateHarmonic1);
  const float* h2 = Row(rows, gc::kWarpGateHarmonic2);
  const float* texture = Row(rows, gc::kWarpGateTexture);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 p = batch.Position(i);
    float own[2];
    batch.St(i, own);
    batch.SetSecondSt(i, own[0] + texture[0], own[1] + texture[1]);
    float st[2];
    Project(Row(rows, gc::kWarpGateScreen), p, st);
    const float a = Wave(h1, frequencies[1], p);
    const float b = Wave(h2, frequencies[3], p);
    batch.SetSt(i, st[0] + a * gc::kRippleShift, st[1] + b * gc::kRippleShift);
  }
}

// ---- shadows ----

// Ecosystem shadow: coordinates straight from the projection (no divide), in the context colour.
void EcoShadow(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_EcoShadow");
  const float* rows = Rows(c, gc::kEcoShadowQuadwords);
  const float* colour = Row(rows, gc::kEcoShadowColour);
  Matrix m;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) m.m[r][k] = rows[4 * (gc::kEcoShadowProjection + r) + k];
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 p = batch.Position(i);
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float h[4];
    m.Transform(in, h);
    batch.SetSt(i, h[0], h[1]);
    batch.SetColour(i, colour[0], colour[1], colour[2], colour[3]);
  }
}

// True when the vertex lies within the shadow's reach along the light: the first projection's depth (its z
// over w, which the rows have already moved by the tolerance) is at most 0. Behind the projection (w not above
// 0) it does not.
bool WithinShadowReach(const float* rows, const Vec3& p) {
  const float z = rows[2] * p.x + rows[6] * p.y + rows[10] * p.z + rows[14];
  const float w = rows[3] * p.x + rows[7] * p.y + rows[11] * p.z + rows[15];
  return w > 0.0f && z / w <= 0.0f;
}

// The shadow twice, as the split-transform stage draws it: the first projection's coordinates (over w) for
// the first pass, the second's (the caster half a frame back) for the second, and the colour row with the
// shadow's intensity as alpha (x 128). A vertex beyond the shadow's reach along the light takes alpha 0, so a
// surface far below the caster stays lit and a face running out of reach fades towards its far vertices.
void BetwixtProjectedShadow(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_BetwixtProjectedShadow");
  const float* rows = Rows(c, gc::kBetwixtQuadwords);
  const float* colour = Row(rows, gc::kBetwixtColour);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const Vec3 p = batch.Position(i);
    float st[2];
    Project(Row(rows, gc::kBetwixtFirst), p, st);
    batch.SetSt(i, st[0], st[1]);
    float second[2];
    Project(Row(rows, gc::kBetwixtSecond), p, second);
    batch.SetSecondSt(i, second[0], second[1]);
    const float alpha = WithinShadowReach(Row(rows, gc::kBetwixtFirst), p) ? 128.0f * colour[3] : 0.0f;
    batch.SetColour(i, colour[0], colour[1], colour[2], alpha);
  }
}

// ---- water ----

// Flowing water: heights from the two harmonics, coordinates moved by the texture translation, alpha the
// constant alpha. The second pass (the reflection texture) takes the eye's ray reflected off the waved
// surface: its x and y, times the reflection scale, about the texture's centre.
void WaterSurface(MicroprogramContext& c, const char* program, bool ocean) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, program);
  const float* rows = Rows(c, gc::kFlowingWaterQuadwords);
  const float* eyeRow = Row(rows, gc::kWaterEye);
  const float* frequencies = Row(rows, gc::kWaterFrequencies);
  const float* h1 = Row(rows, gc::kWaterHarmonic1);
  const float* h2 = Row(rows, gc::kWaterHarmonic2);
  const float* texture = Row(rows, gc::kWaterTexture);
  const float w = eyeRow[3] != 0.0f ? eyeRow[3] : 1.0f;
  const Vec3 eye{eyeRow[0] / w, eyeRow[1] / w, eyeRow[2] / w};
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    Vec3 p = batch.Position(i);
    const float a = Wave(h1, frequencies[1], p);
    const float b = Wave(h2, frequencies[3], p);
    // Each wave's slope: its amplitude times the cosine of its phase here.
    const float ca = h1[2] * std::cos(frequencies[1] * (h1[0] * p.x + h1[1] * p.y) + h1[3]);
    const float cb = h2[2] * std::cos(frequencies[3] * (h2[0] * p.x + h2[1] * p.y) + h2[3]);
    if (ocean) {
      // Crests drawn towards each wave's travel: the surface moves sideways by the wave's slope.
      p.x += 0.5f * (h1[0] * ca + h2[0] * cb);
      p.y += 0.5f * (h1[1] * ca + h2[1] * cb);
    }
    const Vec3 surface{p.x, p.y, p.z + a + b};
    batch.SetPosition(i, surface);
    float st[2];
    batch.St(i, st);
    batch.SetSt(i, st[0] + texture[0], st[1] + texture[1]);
    const Vec3 n = Normalised({-(frequencies[1] * h1[0] * ca + frequencies[3] * h2[0] * cb),
                               -(frequencies[1] * h1[1] * ca + frequencies[3] * h2[1] * cb), 1.0f});
    const Vec3 v = Normalised({surface.x - eye.x, surface.y - eye.y, surface.z - eye.z});
    const float twice = 2.0f * Dot(n, v);
    const Vec3 r{v.x - twice * n.x, v.y - twice * n.y, v.z - twice * n.z};
    batch.SetSecondSt(i, 0.5f + 0.5f * frequencies[0] * r.x, 0.5f + 0.5f * frequencies[0] * r.y);
    std::uint32_t* rgba = c.Quadword(c.itop + 2 + vp::kSlotQuadwords * i);
    rgba[3] = Byte(128.0f * texture[3]);
  }
}

void FlowingWater(MicroprogramContext& c) {
  WaterSurface(c, "gmShaderMicrocode_FlowingWater", false);
}

void OceanWater(MicroprogramContext& c) {
  WaterSurface(c, "gmShaderMicrocode_OceanWater", true);
}

// ---- dual field ----

void FastDualTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  support::RunStage(c, "gxShaderAssembly_DualTransform", c.context);
}

void FastDualTextureTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  support::RunStage(c, "gxShaderAssembly_DualTextureDualTransform", c.context);
}

// ---- colour transform ----

// Each vertex colour channel times its scale (row 0) plus its offset (row 1, 128 a full channel), truncated
// and clamped to a byte; the positions and coordinates are left for the stages after it.
void ColorTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const Batch batch(c, "gmShaderMicrocode_ColorTransform");
  const float* rows = Rows(c, gc::kColorTransformQuadwords);
  const float* scale = Row(rows, gc::kColorTransformScale);
  const float* offset = Row(rows, gc::kColorTransformOffset);
  for (std::uint32_t i = 0; i < batch.Count(); ++i) {
    const std::uint32_t* rgba = c.Quadword(c.itop + 2 + vp::kSlotQuadwords * i);
    float out[4];
    for (int k = 0; k < 4; ++k) out[k] = static_cast<float>(rgba[k]) * scale[k] + offset[k];
    batch.SetColour(i, out[0], out[1], out[2], out[3]);
  }
}

// ---- rain ----

constexpr std::uint64_t kRainLineRegisters = 0x41;  // RGBAQ XYZF2
constexpr std::uint32_t kRainLineQuadwords = 4;     // two ends of RGBAQ and XYZF2

// One field of rain: its register block, then for each pending patch every drop of the brush as a streak
// from drop + the patch's start to drop + its end, through the field's model-to-clip rows, cut at the clip
// planes and taken to the screen by the clip-to-screen matrix. The packet is kicked whenever the batch's
// buffer is full, each time after the field's block.
void DrawRainField(const MicroprogramContext& c, std::uint32_t start, std::uint32_t block, const Matrix& toClip,
                   const Vec3* drops, std::uint32_t dropCount) {
  const Matrix toScreen(c, vp::kClipToScreen);
  const float* parameters = c.Vector(c.context + gc::kRainParameters);
  const float* colour = c.Vector(c.context + gc::kRainColour);
  const std::uint32_t pending =
      parameters[0] > 0.0f ? std::min(static_cast<std::uint32_t>(parameters[0]), gc::kRainMaximumPatches) : 0;
  const float fadeDistance = parameters[1];
  // The drop's alpha before the fade: the alpha (128 full) times the colour's alpha.
  const float alpha = parameters[2] * colour[3] / 128.0f;
  const std::uint32_t prim =
      (support::TagPrim(c.Quadword(vp::kStripTag)) & support::kPrimAttributes) | support::kPrimLine;
  const std::uint32_t end = c.itop + vp::kBufferSize;
  auto endOf = [&](const Vec3& drop, const float* patch) {
    support::ClipVertex v{};
    const float model[4] = {drop.x + patch[0], drop.y + patch[1], drop.z + patch[2], 1.0f};
    toClip.Transform(model, v.clip);
    const float fade =
        fadeDistance > 0.0f ? std::clamp(1.0f - v.clip[3] / fadeDistance, 0.0f, 1.0f) : 1.0f;
    v.colour[0] = colour[0];
    v.colour[1] = colour[1];
    v.colour[2] = colour[2];
    v.colour[3] = alpha * fade;
    return v;
  };
  std::uint32_t patch = 0;
  std::uint32_t drop = 0;
  if (dropCount == 0) return;
  while (patch < pending) {
    support::GifWriter out(c, start);
    out.Copy(block, context::kFieldBlockQuadwords);
    const std::uint32_t tag = out.End();
    out.Tag(prim, 0, 2, kRainLineRegisters);
    const std::uint32_t room = (end - out.End()) / kRainLineQuadwords;
    std::uint32_t lines = 0;
    while (patch < pending && lines < room) {
      const float* first = c.Vector(c.context + gc::kRainPatches + 2 * patch);
      const float* last = c.Vector(c.context + gc::kRainPatches + 2 * patch + 1);
      support::ClipVertex ends[2] = {endOf(drops[drop], first), endOf(drops[drop], last)};
      if (++drop == dropCount) {
        drop = 0;
        ++patch;
      }
      if (!support::ClipLine(ends[0], ends[1])) continue;
      for (const support::ClipVertex& v : ends) {
        float screen[4];
        toScreen.Transform(v.clip, screen);
        const float q = screen[3] != 0.0f ? 1.0f / screen[3] : 1.0f;
        std::uint32_t rgba[4];
        for (int k = 0; k < 4; ++k) rgba[k] = Byte(v.colour[k]);
        out.Rgbaq(rgba);
        out.Xyz(screen[0] * q, screen[1] * q, screen[2] * q);
      }
      ++lines;
    }
    c.Quadword(tag)[0] = 2 * lines;
    out.Kick();
  }
}

// Rain: the brush is a line batch (position at H + 2 + 2i) of drops; the context's pending patches place it
// (VU_ShaderContextFormat.h). Each drop of each patch is a streak from its start to its end position, its
// colour the colour row and its alpha the alpha row times the colour's alpha over 128, falling linearly with
// the depth (clip w) to 0 at the fade distance. The first field through its rows, then the second.
void Rain(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, vp::kMaximumBatch);
  const bool compressed = header.layout == vp::kLayoutCompressed || header.layout == vp::kLayoutCompressedRadius;
  Vec3 drops[vp::kMaximumBatch];
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const float* p = c.Vector(c.itop + 2 + 2 * i);
    drops[i] = compressed ? Vec3{vp::DecodeFraction(p[0], header.row), vp::DecodeFraction(p[1], header.row),
                                 vp::DecodeFraction(p[2], header.row)}
                          : Xyz(p);
  }
  const std::uint32_t start = c.itop + 1 + 2 * header.count + 1;
  DrawRainField(c, start, c.context + gc::kRainFirstBlock, Matrix(c, c.context + gc::kRainModelToClip), drops,
                header.count);
  DrawRainField(c, start, c.context + gc::kRainSecondBlock, Matrix(c, c.context + gc::kRainSecondModelToClip),
                drops, header.count);
}

}  // namespace

void RegisterGamePrograms() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMicroprogram("gmShaderMicrocode_HardDiffuse", HardDiffuse);
  RegisterMicroprogram("gmShaderMicrocode_FirstPassReflection", FirstPassReflection);
  RegisterMicroprogram("gmShaderMicrocode_MonochromeSpecular", MonochromeHighlight);
  RegisterMicroprogram("gmShaderMicrocode_ElectricShock", ElectricShock);
  RegisterMicroprogram("gmShaderMicrocode_Crystal", Crystal);
  RegisterMicroprogram("gmShaderMicrocode_MotionBlur", MotionBlur);
  RegisterMicroprogram("gmShaderMicrocode_FastDualTransform", FastDualTransform);
  RegisterMicroprogram("gmShaderMicrocode_FastDualTextureTransform", FastDualTextureTransform);
  RegisterMicroprogram("gmShaderMicrocode_Chrome", Chrome);
  RegisterMicroprogram("gmShaderMicrocode_EcoShadow", EcoShadow);
  RegisterMicroprogram("gmShaderMicrocode_BetwixtProjectedShadow", BetwixtProjectedShadow);
  RegisterMicroprogram("gmShaderMicrocode_FlowingWater", FlowingWater);
  RegisterMicroprogram("gmShaderMicrocode_OceanWater", OceanWater);
  RegisterMicroprogram("gmShaderMicrocode_TranslucentWater", TranslucentWater);
  RegisterMicroprogram("gmShaderMicrocode_Ice", Ice);
  RegisterMicroprogram("gmShaderMicrocode_Glass", Glass);
  RegisterMicroprogram("gmShaderMicrocode_HeatHaze", HeatHaze);
  RegisterMicroprogram("gmShaderMicrocode_Rain", Rain);
  RegisterMicroprogram("gmShaderMicrocode_Membrane", Membrane);
  RegisterMicroprogram("gmShaderMicrocode_ShieldImpact", ShieldImpact);
  RegisterMicroprogram("gmShaderMicrocode_ShieldWobble", ShieldWobble);
  RegisterMicroprogram("gmShaderMicrocode_ColorTransform", ColorTransform);
  RegisterMicroprogram("gmShaderMicrocode_WarpGate", WarpGate);
}

}  // namespace platform::vu
