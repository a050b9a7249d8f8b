// The programs that make their own geometry from their contexts. Each runs alone on the batches of the
// mesh it is given (strip layout: ST, RGBAQ, XYZ per vertex, positions through the header's layout, kick
// mask) and draws both video fields: the first field's register block and its geometry through the first
// matrix, then the second field's block and the geometry through the second, each field kicked on its
// own.
//
// Grass and drift: every triangle the strip closes (a vertex whose kick bit is clear closes the one made
// with the two before it) gets n sprites at the context's scatter points (u, v), placed at
// a + u (b - a) + v (c - a); the points are read two per quadword, the second's u stored as a difference
// from the first's. With W the camera-1 depth of the triangle's centre and A its model-space area:
// - grass: f = 1 up to minRadius, then falling linearly to 0 over fallOff further units;
//   n = min(64, density A f, maxDensity x the triangle's area on screen in pixels); alpha 128 f;
// - drift: n = min(64, 64 density A); each sprite moves along the travel vector by
//   (frac(phase + u + v) - 0.5) x travel, phase the context's time offset; alpha = maxAlpha x
//   clamp((W - minDistance) x distanceRolloff, 0, 1), so sprites fade in away from the camera.
// A sprite's first corner is its point projected by the field's matrix (whose x translation already holds
// half the sprite width), the second that plus the sprite size (qw 2 x, y) / W; texture coordinates run
// from (0, 1) to (1, 0); colour the triangle's first vertex colour with the alpha above; PRIM from the
// context's texture tag. Sprites behind the camera or off the screen range are not drawn.
//
// Rectangular prisms: every vertex is the centre of a box with half extents parameter floats 0-2 (qw 12).
// The face mode (qw 10 w) picks its faces: 0 +y (colour A) and -y (colour B), 1 +x (A) and -x (B), 2 -z
// (A). A face is drawn, as a strip of four, when the camera (qw 13, model space) lies on its outer side,
// coloured 128 x its colour with the alpha of parameter word 7 (qw 16 w).
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_ShaderPrograms.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::vu {
namespace {

namespace vp = packet;
namespace ctx = context;
using support::GifWriter;
using support::Matrix;

constexpr std::uint64_t kSpriteRegisters = 0x42412;  // ST RGBAQ XYZF2 ST XYZF2
constexpr std::uint32_t kSpriteRegisterCount = 5;
constexpr std::uint32_t kSpriteQuadwords = 5;
constexpr std::uint64_t kStripRegisters = 0x41;  // RGBAQ XYZF2
constexpr std::uint32_t kMaximumPoints = 64;
constexpr std::uint32_t kMaximumPrisms = 8;

bool AtStage(MicroprogramContext& c) {
  if (c.entry == vp::kStageEntry) return true;
  c.resume = c.entry;
  return false;
}

struct MeshVertex {
  float p[3];
  std::uint32_t rgba[4];
  bool draws;
};

std::uint32_t ReadMesh(const MicroprogramContext& c, MeshVertex* out, std::uint32_t limit) {
  const support::BatchHeader header = support::ReadHeader(c, c.itop, limit);
  const bool compressed = header.layout == vp::kLayoutCompressed || header.layout == vp::kLayoutCompressedRadius;
  const std::uint32_t* mask = c.Quadword(vp::KickMaskAddress(c.itop, header.count));
  const std::uint32_t maskWords[2] = {mask[0] & 0xFFFF, mask[1] & 0xFFFF};
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const std::uint32_t slot = c.itop + 1 + vp::kSlotQuadwords * i;
    const float* p = c.Vector(slot + 2);
    for (int k = 0; k < 3; ++k) out[i].p[k] = compressed ? vp::DecodeFraction(p[k], header.row) : p[k];
    std::memcpy(out[i].rgba, c.Quadword(slot + 1), sizeof out[i].rgba);
    out[i].draws = !vp::NoKick(maskWords, i);
  }
  return header.count;
}

// Where a field's output starts: after the batch and its kick mask.
std::uint32_t OutputAddress(const MicroprogramContext& c, std::uint32_t n) {
  return vp::KickMaskAddress(c.itop, n) + 1;
}

struct Blade {
  float p[4];
  std::uint32_t rgba[4];
};

// The scatter point k of the table at `points`.
void ScatterPoint(const MicroprogramContext& c, std::uint32_t points, std::uint32_t k, float& u, float& v) {
  const float* qw = c.Vector(points + k / 2);
  if (k % 2 == 0) {
    u = qw[0];
    v = qw[1];
  } else {
    u = qw[0] + qw[2];
    v = qw[3];
  }
}

void Cross(const float* a, const float* b, const float* c, float* out) {
  const float e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float f[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  out[0] = e[1] * f[2] - e[2] * f[1];
  out[1] = e[2] * f[0] - e[0] * f[2];
  out[2] = e[0] * f[1] - e[1] * f[0];
}

float Length(const float* v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Draws the blades of one field: its register block, then the sprites; kicks when the output area fills.
void DrawBladeField(const MicroprogramContext& c, std::uint32_t start, std::uint32_t block, const Matrix& toScreen,
                    const Blade* blades, std::uint32_t count) {
  const std::uint32_t end = c.itop + vp::kBufferSize;
  const std::uint32_t prim = support::TagPrim(c.Quadword(c.context + ctx::kScatterFirstTexture));
  const float* size = c.Vector(c.context + ctx::kScatterSpriteSize);
  std::uint32_t i = 0;
  while (i < count) {
    GifWriter out(c, start);
    out.Copy(block, ctx::kFieldBlockQuadwords);
    const std::uint32_t room = (end - out.End() - 1) / kSpriteQuadwords;
    const std::uint32_t tag = out.End();
    out.Tag(prim, 0, kSpriteRegisterCount, kSpriteRegisters);
    std::uint32_t drawn = 0;
    for (; i < count && drawn < room; ++i) {
      float h[4];
      toScreen.Transform(blades[i].p, h);
      if (!(h[3] > 0.0f)) continue;
      const float q = 1.0f / h[3];
      const float corner[3] = {h[0] * q, h[1] * q, h[2] * q};
      if (!support::OnScreen(corner)) continue;
      out.St(0.0f, 1.0f, 1.0f);
      out.Rgbaq(blades[i].rgba);
      out.Xyz(corner[0], corner[1], corner[2]);
      out.St(1.0f, 0.0f, 1.0f);
      out.Xyz(corner[0] + size[0] * q, corner[1] + size[1] * q, corner[2]);
      ++drawn;
    }
    c.Quadword(tag)[0] = drawn;
    out.Kick();
  }
}

void DrawBladesBothFields(const MicroprogramContext& c, std::uint32_t n, const Blade* blades, std::uint32_t count) {
  const std::uint32_t start = OutputAddress(c, n);
  DrawBladeField(c, start, c.context + ctx::kScatterFirstBlock, Matrix(c, c.context + ctx::kScatterFirstMatrix), blades,
                 count);
  DrawBladeField(c, start, c.context + ctx::kScatterSecondBlock, Matrix(c, c.context + ctx::kScatterSecondMatrix),
                 blades, count);
}

// Runs `place(a, b, c, first vertex, blades)` for every closed triangle of the batch, which fills the blades
// and returns their number, and draws them.
template <class Place>
void ScatterOverTriangles(MicroprogramContext& c, Place place) {
  MeshVertex vertices[vp::kMaximumBatch];
  const std::uint32_t n = ReadMesh(c, vertices, vp::kMaximumBatch);
  Blade blades[kMaximumPoints];
  for (std::uint32_t i = 2; i < n; ++i) {
    if (!vertices[i].draws) continue;
    const std::uint32_t count = place(vertices[i - 2], vertices[i - 1], vertices[i], blades);
    if (count > 0) DrawBladesBothFields(c, n, blades, count);
  }
}

// Camera-1 depth of the triangle's centre and its model-space area.
void Measure(const MicroprogramContext& c, const MeshVertex& a, const MeshVertex& b, const MeshVertex& d, float& depth,
             float& area) {
  const Matrix first(c, c.context + ctx::kScatterFirstMatrix);
  const float centre[4] = {(a.p[0] + b.p[0] + d.p[0]) / 3.0f, (a.p[1] + b.p[1] + d.p[1]) / 3.0f,
                           (a.p[2] + b.p[2] + d.p[2]) / 3.0f, 1.0f};
  float h[4];
  first.Transform(centre, h);
  depth = h[3];
  float normal[3];
  Cross(a.p, b.p, d.p, normal);
  area = 0.5f * Length(normal);
}

float ScreenArea(const MicroprogramContext& c, const MeshVertex& a, const MeshVertex& b, const MeshVertex& d) {
  const Matrix first(c, c.context + ctx::kScatterFirstMatrix);
  float s[3][3];
  const MeshVertex* v[3] = {&a, &b, &d};
  for (int k = 0; k < 3; ++k) {
    const float model[4] = {v[k]->p[0], v[k]->p[1], v[k]->p[2], 1.0f};
    if (!support::Project(first, model, s[k])) return 0.0f;
  }
  return 0.5f * std::fabs((s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (s[1][1] - s[0][1]));
}

void Place(const MicroprogramContext& c, std::uint32_t points, std::uint32_t k, const MeshVertex& a,
           const MeshVertex& b, const MeshVertex& d, Blade& blade) {
  float u = 0.0f;
  float v = 0.0f;
  ScatterPoint(c, points, k, u, v);
  for (int j = 0; j < 3; ++j) blade.p[j] = a.p[j] + u * (b.p[j] - a.p[j]) + v * (d.p[j] - a.p[j]);
  blade.p[3] = 1.0f;
  std::memcpy(blade.rgba, a.rgba, sizeof blade.rgba);
}

void Grass(MicroprogramContext& c) {
  if (!AtStage(c)) return;
  const float* parameters = c.Vector(c.context + ctx::kScatterParameters);
  const float minRadius = parameters[0];
  const float maxDensity = parameters[1];
  const float density = parameters[2];
  const float fallOff = parameters[3];
  ScatterOverTriangles(c, [&](const MeshVertex& a, const MeshVertex& b, const MeshVertex& d, Blade* blades) {
    float depth = 0.0f;
    float area = 0.0f;
    Measure(c, a, b, d, depth, area);
    if (!(depth > 0.0f)) return 0u;
    const float fade =
        depth <= minRadius ? 1.0f : std::max(0.0f, 1.0f - (depth - minRadius) / std::max(fallOff, 1e-6f));
    const float wanted =
        std::min({static_cast<float>(kMaximumPoints), density * area * fade, maxDensity * ScreenArea(c, a, b, d)});
    const std::uint32_t count = static_cast<std::uint32_t>(std::max(wanted, 0.0f));
    for (std::uint32_t k = 0; k < count; ++k) {
      Place(c, c.context + ctx::kGrassPoints, k, a, b, d, blades[k]);
      blades[k].rgba[3] = static_cast<std::uint32_t>(128.0f * fade);
    }
    return count;
  });
}

void Drift(MicroprogramContext& c) {
  if (!AtStage(c)) return;
  const float* parameters = c.Vector(c.context + ctx::kScatterParameters);
  const float phase = parameters[0];
  const float density = parameters[1];
  const float maxAlpha = parameters[2];
  const float rolloff = parameters[3];
  const float* travel = c.Vector(c.context + ctx::kDriftTravel);
  const float minDistance = travel[3];
  ScatterOverTriangles(c, [&](const MeshVertex& a, const MeshVertex& b, const MeshVertex& d, Blade* blades) {
    float depth = 0.0f;
    float area = 0.0f;
    Measure(c, a, b, d, depth, area);
    if (!(depth > 0.0f)) return 0u;
    const float wanted = std::min(static_cast<float>(kMaximumPoints), density * area * kMaximumPoints);
    const std::uint32_t count = static_cast<std::uint32_t>(std::max(wanted, 0.0f));
    const float alpha = maxAlpha * std::clamp((depth - minDistance) * rolloff, 0.0f, 1.0f);
    for (std::uint32_t k = 0; k < count; ++k) {
      Place(c, c.context + ctx::kDriftPoints, k, a, b, d, blades[k]);
      float u = 0.0f;
      float v = 0.0f;
      ScatterPoint(c, c.context + ctx::kDriftPoints, k, u, v);
      const float along = phase + u + v;
      const float offset = along - std::floor(along) - 0.5f;
      for (int j = 0; j < 3; ++j) blades[k].p[j] += offset * travel[j];
      blades[k].rgba[3] = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
    }
    return count;
  });
}

// One field of prisms: its block, then each visible face as a strip of four.
void DrawPrismField(const MicroprogramContext& c, std::uint32_t start, std::uint32_t block, const Matrix& toScreen,
                    const MeshVertex* prisms, std::uint32_t count) {
  const float* half = c.Vector(c.context + ctx::kPrismParameters);
  const float* camera = c.Vector(c.context + ctx::kPrismCameraPosition);
  const std::uint32_t mode = c.Quadword(c.context + ctx::kPrismColourA)[3];
  const std::uint32_t alpha = std::min<std::uint32_t>(c.Quadword(c.context + ctx::kPrismWords)[3], 255);
  struct Face {
    int axis;
    float sign;
    std::uint32_t colour;
  };
  Face faces[2] = {{1, 1.0f, ctx::kPrismColourA}, {1, -1.0f, ctx::kPrismColourB}};
  std::uint32_t faceCount = 2;
  if (mode == 1) {
    faces[0].axis = faces[1].axis = 0;
  } else if (mode == 2) {
    faces[0] = {2, -1.0f, ctx::kPrismColourA};
    faceCount = 1;
  }
  GifWriter out(c, start);
  out.Copy(block, ctx::kFieldBlockQuadwords);
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::uint32_t f = 0; f < faceCount; ++f) {
      const Face& face = faces[f];
      const int a = face.axis;
      const int u = (a + 1) % 3;
      const int v = (a + 2) % 3;
      float centre[3];
      std::memcpy(centre, prisms[i].p, sizeof centre);
      centre[a] += face.sign * half[a];
      if (face.sign * (camera[a] - centre[a]) <= 0.0f) continue;
      float corners[4][3];
      bool visible = true;
      for (int k = 0; k < 4 && visible; ++k) {
        float model[4] = {centre[0], centre[1], centre[2], 1.0f};
        model[u] += (k & 1 ? 1.0f : -1.0f) * half[u];
        model[v] += (k & 2 ? 1.0f : -1.0f) * half[v];
        visible = support::Project(toScreen, model, corners[k]) && support::OnScreen(corners[k]);
      }
      if (!visible) continue;
      const float* colour = c.Vector(c.context + face.colour);
      std::uint32_t rgba[4];
      for (int k = 0; k < 3; ++k) rgba[k] = static_cast<std::uint32_t>(std::clamp(128.0f * colour[k], 0.0f, 255.0f));
      rgba[3] = alpha;
      out.Tag(support::kPrimTriangleStrip, 4, 2, kStripRegisters);
      for (int k = 0; k < 4; ++k) {
        out.Rgbaq(rgba);
        out.Xyz(corners[k][0], corners[k][1], corners[k][2]);
      }
    }
  }
  out.Kick();
}

void RectPrism(MicroprogramContext& c) {
  if (!AtStage(c)) return;
  MeshVertex prisms[kMaximumPrisms];
  const std::uint32_t n = ReadMesh(c, prisms, kMaximumPrisms);
  const std::uint32_t start = OutputAddress(c, n);
  DrawPrismField(c, start, c.context + ctx::kPrismFirstBlock, Matrix(c, vp::kContextLoadMatrix), prisms, n);
  DrawPrismField(c, start, c.context + ctx::kPrismSecondBlock, Matrix(c, c.context + ctx::kPrismSecondFieldMatrix),
                 prisms, n);
}

}  // namespace

void RegisterScatterPrograms() {
  RegisterMicroprogram("gxShaderAssembly_Grass", Grass);
  RegisterMicroprogram("gxShaderAssembly_Drift", Drift);
  RegisterMicroprogram("gxShaderAssembly_RectPrism", RectPrism);
}

}  // namespace platform::vu
