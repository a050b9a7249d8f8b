// The game's material programs run as the renderer runs its stages: a square of one normal through the
// program and then the transform stage, and the GS pixels (or the batch's coordinates and positions) the
// program's context rows say.
#include "platform/vu/VU_GamePrograms.h"

#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace vp = platform::vu::packet;
namespace gc = platform::vu::context::game;

constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
constexpr float kOne = 1065353216.0f;  // the bits of 1.0 as a float
// An eye far along +z: every vertex of the square sees it straight above.
constexpr float kFar = 1.0e6f;

struct Normal {
  float x, y, z;
};

class GamePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::PrepareVuStage();
    platform::vu::RegisterGamePrograms();
    // Screen = model, no clipping, untextured Gouraud strips.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ts::WriteVu1Matrix(vp::kContextLoadMatrix, identity);
    const std::uint32_t strip[4] = {0x8000, 1u << 14 | 4u << 15 | 3u << 28, 0x412, 0};
    ts::WriteVu1(vp::kStripTag, strip, 1);
  }
  void TearDown() override { tsResetPlatform(); }

  // A square of side 50 from (100, 100) at depth 1000 with one normal (or colour) at every colour slot.
  static void WriteSquare(const Normal& n, std::uint32_t layout = vp::kLayoutNormals) {
    const std::uint32_t header[4] = {4 | vp::kHeaderFlag, layout, 0, 0};
    ts::WriteVu1(kBatch, header, 1);
    const float row = vp::RowFloat(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
      ts::WriteVu1Floats(kBatch + 1 + 3 * i, row, row, 1, 0);
      ts::WriteVu1Floats(kBatch + 2 + 3 * i, platform::vu::support::EncodeFraction(n.x, row),
                         platform::vu::support::EncodeFraction(n.y, row),
                         platform::vu::support::EncodeFraction(n.z, row), 0);
      ts::WriteVu1Floats(kBatch + 3 + 3 * i, (i & 1) ? 150.0f : 100.0f, (i & 2) ? 150.0f : 100.0f, 1000.0f, 1.0f);
    }
    const std::uint32_t mask[4] = {0xC000, 0, 0, 0};
    ts::WriteVu1(vp::KickMaskAddress(kBatch, 4), mask, 1);
  }
  static void WriteRows(const std::vector<std::vector<float>>& rows) {
    for (std::uint32_t r = 0; r < rows.size(); ++r)
      ts::WriteVu1Floats(kContext + r, rows[r][0], rows[r][1], rows[r][2], rows[r][3]);
  }
  static void Draw(const char* program) {
    ts::RunVuStage(program, kBatch, kContext);
    ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
  }
  // Vertex i's colour slot (after the program, before the transform).
  static std::vector<std::uint32_t> Colour(std::uint32_t i) {
    const std::uint32_t* q = ts::Vu1Quadword(kBatch + 2 + 3 * i);
    return {q[0], q[1], q[2], q[3]};
  }
  static std::vector<float> Position(std::uint32_t i) {
    const float* q = reinterpret_cast<const float*>(ts::Vu1Quadword(kBatch + 3 + 3 * i));
    return {q[0], q[1], q[2]};
  }
  static std::vector<float> St(std::uint32_t i) {
    const float* q = reinterpret_cast<const float*>(ts::Vu1Quadword(kBatch + 1 + 3 * i));
    const float row = vp::RowFloat(4);
    return {vp::DecodeFraction(q[0], row), vp::DecodeFraction(q[1], row)};
  }
  // The second texture pass's coordinates (z and w of the vertex's coordinate slot).
  static std::vector<float> SecondSt(std::uint32_t i) {
    const float* q = reinterpret_cast<const float*>(ts::Vu1Quadword(kBatch + 1 + 3 * i));
    const float row = vp::RowFloat(4);
    return {vp::DecodeFraction(q[2], row), vp::DecodeFraction(q[3], row)};
  }
};

// Rows: identity projection (screen-copy coordinates from x / w, y / w).
const std::vector<std::vector<float>> kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// The same with its depth turned back (z = -z): the projected shadow's vertices all lie within its reach.
const std::vector<std::vector<float>> kNearIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};

std::vector<std::vector<float>> With(std::vector<std::vector<float>> head, const std::vector<std::vector<float>>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(GamePrograms, EachLightingProgramDrawsTheColourItsRowsSay) {
  const struct {
    const char* program;
    std::vector<std::vector<float>> rows;
    Normal normal;
    std::uint32_t pixel;       // 0x00BBGGRR at the square's middle
    std::uint32_t alpha;       // of the vertex colour
  } cases[] = {
      // (light x 0.5, ambient 0.25), 128 x white, material: lit side 128 x (0.25 + 0.5) x material.
      {"gmShaderMicrocode_HardDiffuse", {{0, 0, 0.5f, 0.25f}, {128, 128, 128, 128}, {1, 0.5f, 0.25f, 1}},
       {0, 0.6f, 0.8f}, 0x183060, 128},
      // The other side: ambient alone, no gradient.
      {"gmShaderMicrocode_HardDiffuse", {{0, 0, 0.5f, 0.25f}, {128, 128, 128, 128}, {1, 0.5f, 0.25f, 1}},
       {0, 0.6f, -0.8f}, 0x081020, 128},
      // Diffuse 128 x 0.5 x (ambient + 0.5) and the highlight 128 x 1.5 straight up (n = h).
      {"gmShaderMicrocode_MonochromeSpecular",
       {{0, 0, kFar, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}, {0.5f, 0.25f, 0.25f, 1}, {kOne * -7.0f, 8, 0, 192},
        {0, 0, -1, 0.2578125f}, {1, 1, 1, 1}},
       {0, 0, 1}, 0xD8D8F0, 128},
      // Turned away from the light: ambient and back light, no highlight.
      {"gmShaderMicrocode_MonochromeSpecular",
       {{0, 0, kFar, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}, {0.5f, 0.25f, 0.25f, 1}, {kOne * -7.0f, 8, 0, 192},
        {0, 0, -1, 0.2578125f}, {0.5f, 0.5f, 0.5f, 1}},
       {1, 0, 0}, 0x080810, 128},
      // Reflection: 128 x material x (ambient + 0.5), no rim facing the eye.
      {"gmShaderMicrocode_FirstPassReflection",
       With(kIdentity, {{0, 0, kFar, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}, {0.5f, 0.5f, 1, 1}, {0.5f, 1, 0, 0},
                        {0, 0, -1, 0.2578125f}, {1, 1, 1, 1}}),
       {0, 0, 1}, 0x613030, 128},
      // Glass: 128 x (0.5 x 1 + 0.05); alpha the Fresnel bias facing the eye.
      {"gmShaderMicrocode_Glass",
       With(kIdentity, {{0, 0, kFar, 0}, {128, 128, 128, 128}, {0, 0, 1, 1}, {0.5f, 0.05f, 0.6f, 0.2f}}),
       {0, 0, 1}, 0x464646, 25},
      // Membrane: colour as given, alpha (1 - |n.v|) + offset.
      {"gmShaderMicrocode_Membrane", {{0, 0, kFar, 0.25390625f}, {128, 64, 32, 128}}, {0, 0, 1}, 0x204080, 32},
      // Shield impact: alpha minimum + range x (n . direction)^2 facing the impact.
      {"gmShaderMicrocode_ShieldImpact", {{0, 0, 1, 0}, {128, 128, 0, 128}, {kOne * -1.0f, 2, 16, 64}},
       {0, 0, 1}, 0x008080, 80},
      {"gmShaderMicrocode_ShieldImpact", {{0, 0, 1, 0}, {128, 128, 0, 128}, {kOne * -1.0f, 2, 16, 64}},
       {0, 0, -1}, 0x008080, 16},
      {"gmShaderMicrocode_ElectricShock", {{0, 0, 0, 0}, {0, 128, 255, 128}, {0, 0, 0, 0}}, {0, 0, 1}, 0xFF8000, 128},
      // Motion blur: along the trail the end colour, against it the start colour.
      {"gmShaderMicrocode_MotionBlur", {{0, 0, 5, 1}, {10, 20, 30, 128}, {40, 50, 60, 64}}, {0, 0, 1}, 0x3C3228, 64},
      {"gmShaderMicrocode_MotionBlur", {{0, 0, 5, 1}, {10, 20, 30, 128}, {40, 50, 60, 64}}, {0, 0, -1}, 0x1E140A, 128},
      // Crystal: its colour lit fully facing the light.
      {"gmShaderMicrocode_Crystal", With(kIdentity, {{0, 0, 0, -2}, {64, 96, 128, 128}, {0, 0, 1, 1}}), {0, 0, 1},
       0x806040, 128},
      // Chrome: white x (0.25 + 0.75 x 0) turned from the light.
      {"gmShaderMicrocode_Chrome", With(kIdentity, {{128, 128, 128, 128}, {0, 0, kFar, 1}, {0, 0, 1, 1}}), {1, 0, 0},
       0x202020, 128},
      // Ice: white x (half the ambient factor + the diffuse factor x n.l), row 11 holding (diffuse 0.25, ambient
      // 0.5); facing the eye its alpha is 0, and it grows as (1 - |n.v|)^2 x 128 x alpha towards the silhouette.
      {"gmShaderMicrocode_Ice",
       With(With(kIdentity, kIdentity), {{0, 0, kFar, -1}, {128, 128, 128, 128}, {0, 0, 1, 1}, {0.25f, 0.5f, 0, 96}}),
       {0, 0, 1}, 0x404040, 0},
      {"gmShaderMicrocode_Ice",
       With(With(kIdentity, kIdentity), {{0, 0, kFar, -1}, {128, 128, 128, 128}, {0, 0, 1, 1}, {0.25f, 0.5f, 0, 96}}),
       {0.6f, 0, 0.8f}, 0x393939, 3},
      // Lit beyond 1 it stays white.
      {"gmShaderMicrocode_Ice",
       With(With(kIdentity, kIdentity), {{0, 0, kFar, -1}, {128, 128, 128, 128}, {0, 0, 1, 1}, {1, 1, 0, 96}}),
       {0, 0, 1}, 0x808080, 0},
      {"gmShaderMicrocode_EcoShadow", With(kIdentity, {{100, 110, 120, 128}}), {0, 0, 1}, 0x786E64, 128},
      // The shadows' colour row, its intensity as alpha x 128.
      {"gmShaderMicrocode_BetwixtProjectedShadow", With(With(kNearIdentity, kIdentity), {{128, 128, 128, 0.5f}}),
       {0, 0, 1}, 0x808080, 64},
      {"gmShaderMicrocode_HeatHaze",
       With(kIdentity, {{0, 1, 0, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}, {30, 60, 90, 12}, {0, 0, kFar, 1}}), {0, 0, 1},
       0x5A3C1E, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " normal z " + std::to_string(c.normal.z));
    ts::PrepareVuStage();
    SetUp();
    WriteSquare(c.normal);
    WriteRows(c.rows);
    ts::RunVuStage(c.program, kBatch, kContext);
    EXPECT_EQ(Colour(0)[3], c.alpha);
    ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
    EXPECT_EQ(ts::VuStagePixel(125, 125), c.pixel);
    EXPECT_EQ(ts::VuStagePixel(90, 125), 0u);
  }
}

TEST_F(GamePrograms, ScreenProgramsWriteTheCoordinatesOfTheirProjections) {
  // Rows that take the square's (100..150, 100..150) to coordinates x / 1000 and y / 1000 (w = 1000).
  const std::vector<std::vector<float>> toScreen = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1000}};
  const struct {
    const char* program;
    std::vector<std::vector<float>> rows;
    Normal normal;
    float s, t;  // of vertex 3, at (150, 150)
  } cases[] = {
      // Ice: where the point the refraction coefficient (-1, half a unit per unit) moves along the normal, inwards,
      // lands on the screen.
      {"gmShaderMicrocode_Ice",
       With(With(toScreen, kIdentity), {{0, 0, kFar, -1}, {128, 128, 128, 128}, {0, 0, 1, 1}, {0.5f, 1, 0, 128}}),
       {0.6f, 0, 0.8f}, 0.5f + 0.5f * (150.0f - 0.3f) / 1000.0f, 0.575f},
      // Crystal shifted by the normal x the coefficient x 0.05.
      {"gmShaderMicrocode_Crystal", With(toScreen, {{0, 0, 0, -2}, {64, 96, 128, 128}, {0, 0, 1, 1}}), {0.6f, 0, 0.8f},
       0.575f - 0.06f, 0.575f},
      // The screen-map rows already hold the half scale: x / w as it stands, rippled by nothing here.
      {"gmShaderMicrocode_TranslucentWater",
       With(toScreen, {{0, 0, 0, 1}, {0.4f, 1, 0.99f, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}}), {0, 0, 1}, 0.15f, 0.15f},
      // Eco shadow: no divide.
      {"gmShaderMicrocode_EcoShadow", With({{0.01f, 0, 0, 0}, {0, 0.02f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 1}},
                                           {{128, 128, 128, 128}}),
       {0, 0, 1}, 2.0f, 3.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ts::PrepareVuStage();
    SetUp();
    WriteSquare(c.normal);
    WriteRows(c.rows);
    ts::RunVuStage(c.program, kBatch, kContext);
    const std::vector<float> st = St(3);
    EXPECT_NEAR(st[0], c.s, 2e-3f);
    EXPECT_NEAR(st[1], c.t, 2e-3f);
  }
}

// The ice's first pass samples the screen copy; the element's own coordinates move to the second pass's place.
TEST_F(GamePrograms, TheIceHandsTheElementsOwnCoordinatesToTheSecondPass) {
  WriteSquare({0, 0, 1});
  const float row = vp::RowFloat(4);
  for (std::uint32_t i = 0; i < 4; ++i) {
    ts::WriteVu1Floats(kBatch + 1 + 3 * i, platform::vu::support::EncodeFraction(0.25f * static_cast<float>(i), row),
                       platform::vu::support::EncodeFraction(0.75f, row), 1, 0);
  }
  WriteRows(
      With(With(kIdentity, kIdentity), {{0, 0, kFar, -1}, {128, 128, 128, 128}, {0, 0, 1, 1}, {0.5f, 1, 0, 128}}));
  ts::RunVuStage("gmShaderMicrocode_Ice", kBatch, kContext);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const float* q = reinterpret_cast<const float*>(ts::Vu1Quadword(kBatch + 1 + 3 * i));
    EXPECT_NEAR(vp::DecodeFraction(q[2], row), 0.25f * static_cast<float>(i), 1e-3f) << i;
    EXPECT_NEAR(vp::DecodeFraction(q[3], row), 0.75f, 1e-3f) << i;
  }
}

// The warp gate's first pass samples the screen copy under each vertex, rippled by the two harmonics (a wave
// along x that changes across the square, a steady one); its second takes the element's own coordinates moved
// by the texture translation. Still rows leave the projection and the own coordinates as they are.
TEST_F(GamePrograms, TheWarpGateRipplesTheScreenCopyAndScrollsItsOwnTexture) {
  const std::vector<std::vector<float>> toScreen = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1000}};
  constexpr float kHalfTurn = 3.14159265f / 2.0f;
  const struct {
    const char* what;
    std::vector<std::vector<float>> rows;
    float waveA[4];  // the first harmonic's wave at each vertex (x 100, 150, 100, 150)
    float waveB;     // the second's, the same everywhere
    float scroll[2];
  } cases[] = {
      {"still", With(toScreen, {{0, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}), {0, 0, 0, 0}, 0, {0, 0}},
      {"rippled and scrolled",
       With(toScreen, {{0, 3.14159265f / 100.0f, 0, 0}, {1, 0, 1, 0}, {0, 0, 0.5f, kHalfTurn}, {0.25f, -0.5f, 0, 0}}),
       {0, -1, 0, -1}, 0.5f, {0.25f, -0.5f}},
  };
  const float row = vp::RowFloat(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ts::PrepareVuStage();
    SetUp();
    WriteSquare({0, 0, 1});
    for (std::uint32_t i = 0; i < 4; ++i) {
      ts::WriteVu1Floats(kBatch + 1 + 3 * i, platform::vu::support::EncodeFraction(0.2f * static_cast<float>(i), row),
                         platform::vu::support::EncodeFraction(0.75f, row), 1, 0);
    }
    WriteRows(c.rows);
    ts::RunVuStage("gmShaderMicrocode_WarpGate", kBatch, kContext);
    for (std::uint32_t i = 0; i < 4; ++i) {
      const float x = (i & 1) ? 150.0f : 100.0f, y = (i & 2) ? 150.0f : 100.0f;
      const std::vector<float> st = St(i);
      EXPECT_NEAR(st[0], x / 1000.0f + gc::kRippleShift * c.waveA[i], 2e-3f) << i;
      EXPECT_NEAR(st[1], y / 1000.0f + gc::kRippleShift * c.waveB, 2e-3f) << i;
      const std::vector<float> second = SecondSt(i);
      EXPECT_NEAR(second[0], 0.2f * static_cast<float>(i) + c.scroll[0], 1e-3f) << i;
      EXPECT_NEAR(second[1], 0.75f + c.scroll[1], 1e-3f) << i;
    }
  }
}

// Chrome maps the view reflected about the normal on the screen's axes as a sphere map: a face turned to the
// eye takes the map's middle, one leaning right its right, one leaning down (screen y) its lower half. The
// rows' depth column points away from the eye, along -z here.
TEST_F(GamePrograms, ChromeTakesTheEnvironmentByTheReflectedView) {
  const std::vector<std::vector<float>> rows = {{1, 0, 0, 0},    {0, 1, 0, 0},        {0, 0, 1, -1},
                                                {0, 0, 0, 1000}, {128, 128, 128, 128}, {125, 125, kFar, 1},
                                                {0, 0, 1, 1}};
  const struct {
    Normal normal;
    float s, t;
  } cases[] = {
      {{0, 0, 1}, 0.5f, 0.5f},
      // r = (0.96, 0, 0.28): 0.5 + 0.96 / (2 |(0.96, 0, 1.28)|).
      {{0.6f, 0, 0.8f}, 0.8f, 0.5f},
      {{0, 0.6f, 0.8f}, 0.5f, 0.8f},
      {{-0.6f, 0, 0.8f}, 0.2f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.normal.x) + " " + std::to_string(c.normal.y));
    WriteSquare(c.normal);
    WriteRows(rows);
    ts::RunVuStage("gmShaderMicrocode_Chrome", kBatch, kContext);
    const std::vector<float> st = St(0);
    EXPECT_NEAR(st[0], c.s, 2e-3f);
    EXPECT_NEAR(st[1], c.t, 2e-3f);
  }
}

// The projected shadow reaches as far along the light as its first projection's depth (z over w, the tolerance
// already in its rows) stays at or below 0: a vertex beyond it, or behind the projection (w not above 0), takes
// alpha 0, whatever the second projection says. The square's corners run x and y from 100 to 150.
TEST_F(GamePrograms, TheProjectedShadowReachesAsFarAsItsFirstDepthAllows) {
  const struct {
    const char* what;
    std::vector<float> zColumn, wColumn;  // coefficients of x, y, z and 1
    std::uint32_t alphas[4];              // of the corners (100, 100), (150, 100), (100, 150), (150, 150)
  } cases[] = {
      {"out of reach along x", {0.01f, 0, 0, -1.25f}, {0, 0, 0, 1}, {64, 0, 64, 0}},
      {"out of reach along y", {0, 0.02f, 0, -2.5f}, {0, 0, 0, 1}, {64, 64, 0, 0}},
      {"a depth of exactly 0 still reaches", {0.01f, 0, 0, -1.5f}, {0, 0, 0, 1}, {64, 64, 64, 64}},
      {"behind the projection, though z over w is below 0", {0, 0, 0, 1.0f}, {0, 0, 0, -1.0f}, {0, 0, 0, 0}},
      {"a projection turning behind across the square", {0, 0, 0, -1.0f}, {-0.01f, 0, 0, 1.25f}, {64, 0, 64, 0}},
      {"nowhere near the far end", {0, 0, -0.001f, 0}, {0, 0, 0, 1}, {64, 64, 64, 64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<float>> rows = {{0.001f, 0, 0, 0}, {0, 0.002f, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int r = 0; r < 4; ++r) {
      rows[r][2] = c.zColumn[r];
      rows[r][3] = c.wColumn[r];
    }
    // The second projection reaches nowhere: it has no say.
    rows = With(rows, {{0.001f, 0, 0, 0}, {0, 0.002f, 0, 0}, {0, 0, 0, 0}, {0, 0, 5, 1}, {128, 128, 128, 0.5f}});
    WriteSquare({0, 0, 1});
    WriteRows(rows);
    ts::RunVuStage("gmShaderMicrocode_BetwixtProjectedShadow", kBatch, kContext);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Colour(i)[3], c.alphas[i]) << "corner " << i;
  }
}

// The programs whose stages draw a second texture pass write its coordinates, which that pass reads instead
// of the first's: the projected shadow from its second projection (the caster half a frame back), the
// flowing water from the eye's ray reflected off its waved surface.
TEST_F(GamePrograms, TheShadowAndWaterProgramsWriteTheSecondPassCoordinates) {
  // First projection: s = x / 1000 + 0.1, t = y / 500 + 0.2; the second a quarter further along s.
  const std::vector<std::vector<float>> shadow = {
      {0.001f, 0, 0, 0}, {0, 0.002f, 0, 0},     {0, 0, 0, 0},  {0.1f, 0.2f, 0, 1},    {0.001f, 0, 0, 0},
      {0, 0.002f, 0, 0}, {0, 0, 0, 0},          {0.35f, 0.2f, 0, 1}, {128, 128, 128, 1}};
  WriteSquare({0, 0, 1});
  WriteRows(shadow);
  ts::RunVuStage("gmShaderMicrocode_BetwixtProjectedShadow", kBatch, kContext);
  const struct {
    std::uint32_t vertex;
    float s, t;
  } corners[] = {{0, 0.2f, 0.4f}, {3, 0.25f, 0.5f}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.vertex);
    EXPECT_NEAR(St(c.vertex)[0], c.s, 1e-3f);
    EXPECT_NEAR(St(c.vertex)[1], c.t, 1e-3f);
    EXPECT_NEAR(SecondSt(c.vertex)[0], c.s + 0.25f, 1e-3f);
    EXPECT_NEAR(SecondSt(c.vertex)[1], c.t, 1e-3f);
  }

  // Water with reflection scale 0.4, seen from straight above vertex 0 (100, 100, 1000).
  const float k = 3.14159265f / 100.0f;
  const struct {
    const char* what;
    float amplitude;
    float s, t;
  } waters[] = {
      // Flat: the ray comes straight back, the middle of the reflection.
      {"flat", 0.0f, 0.5f, 0.5f},
      // A wave along y (amplitude 2, frequency pi / 100) falls at y 100 (slope -2 pi / 100): the normal
      // leans towards +y and the reflected ray with it, r.y = 2 n.z n.y = 0.1252.
      {"waved", 2.0f, 0.5f, 0.5f + 0.2f * 0.1252f},
  };
  for (const auto& w : waters) {
    SCOPED_TRACE(w.what);
    WriteSquare({0, 0, 1});
    WriteRows({{100, 100, 2000, 1}, {0.4f, k, 0.99f, k}, {0, 1, w.amplitude, 0}, {1, 0, 0, 0}, {0.25f, 0.5f, 0, 0.5f}});
    ts::RunVuStage("gmShaderMicrocode_FlowingWater", kBatch, kContext);
    EXPECT_NEAR(St(0)[0], 0.25f, 1e-3f) << "the first pass keeps the flow";
    EXPECT_NEAR(SecondSt(0)[0], w.s, 1e-3f);
    EXPECT_NEAR(SecondSt(0)[1], w.t, 1e-3f);
  }
  // Off to the side the ray leaves at a slant: vertex 3 (150, 150) seen from above vertex 0 on flat water,
  // r = (50, 50, 1000) / |.|, s = t = 0.5 + 0.2 x 0.0499.
  WriteSquare({0, 0, 1});
  WriteRows({{100, 100, 2000, 1}, {0.4f, k, 0.99f, k}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0.25f, 0.5f, 0, 0.5f}});
  ts::RunVuStage("gmShaderMicrocode_FlowingWater", kBatch, kContext);
  EXPECT_NEAR(SecondSt(3)[0], 0.5f + 0.2f * 0.04988f, 1e-3f);
  EXPECT_NEAR(SecondSt(3)[1], 0.5f + 0.2f * 0.04988f, 1e-3f);
}

TEST_F(GamePrograms, WaveAndTrailProgramsMoveThePositionsTheirRowsSay) {
  // One harmonic along y (amplitude 2, frequency pi / 100, phase 0) and none along x.
  const float k = 3.14159265f / 100.0f;
  const std::vector<std::vector<float>> water = {{0, 0, 0, 1}, {0.4f, k, 0.99f, 1}, {0, 1, 2, 0}, {1, 0, 0, 0},
                                                 {0.25f, 0.5f, 0, 0.5f}};
  WriteSquare({0, 0, 1});
  WriteRows(water);
  ts::RunVuStage("gmShaderMicrocode_FlowingWater", kBatch, kContext);
  // Vertex 3 at y 150: z = 1000 + 2 sin(1.5 pi) = 998; vertex 0 at y 100: 1000 + 2 sin(pi) = 1000.
  EXPECT_NEAR(Position(3)[2], 998.0f, 1e-3f);
  EXPECT_NEAR(Position(0)[2], 1000.0f, 1e-3f);
  EXPECT_NEAR(St(0)[0], 0.25f, 1e-3f);
  EXPECT_NEAR(St(0)[1], 0.5f, 1e-3f);
  EXPECT_EQ(Colour(0)[3], 64u);
  // The ocean also moves the surface sideways along the wave: y + 0.5 x 2 cos(1.5 pi) = y.
  WriteSquare({0, 0, 1});
  ts::RunVuStage("gmShaderMicrocode_OceanWater", kBatch, kContext);
  EXPECT_NEAR(Position(0)[1], 100.0f - 1.0f, 1e-3f);
  EXPECT_NEAR(Position(0)[2], 1000.0f, 1e-3f);
  // Shield wobble: along the normal by the haze harmonics' waves.
  WriteSquare({1, 0, 0});
  WriteRows(With(kIdentity, {{3, k, 0, 1}, {0, 1, 0, 0.5f * 3.14159265f}, {1, 0, 0, 0}}));
  ts::RunVuStage("gmShaderMicrocode_ShieldWobble", kBatch, kContext);
  // Vertex 0 at y 100: 3 sin(pi + pi / 2) = -3 along x.
  EXPECT_NEAR(Position(0)[0], 97.0f, 2e-2f);
  // Electric shock: out along the normal by the expansion, coordinates by the offset.
  WriteSquare({0, 0, 1});
  WriteRows({{0.25f, -0.5f, 4, 0}, {0, 0, 0, 128}, {0, 0, 0, 0}});
  ts::RunVuStage("gmShaderMicrocode_ElectricShock", kBatch, kContext);
  EXPECT_NEAR(Position(2)[2], 1004.0f, 1e-2f);
  EXPECT_NEAR(St(2)[0], 0.25f, 1e-3f);
  EXPECT_NEAR(St(2)[1], -0.5f, 1e-3f);
  // Motion blur: the trailing side moves along the trail, the leading side stays.
  WriteSquare({0, 0, -1});
  WriteRows({{0, 0, 5, 1}, {1, 1, 1, 1}, {2, 2, 2, 2}});
  ts::RunVuStage("gmShaderMicrocode_MotionBlur", kBatch, kContext);
  EXPECT_NEAR(Position(1)[2], 1000.0f, 1e-3f);
}

TEST_F(GamePrograms, TheFastDualProgramsDrawBothFieldsAsTheEnginesStagesDo) {
  namespace ctx = platform::vu::context;
  const struct {
    const char* game;
    const char* engine;
  } pairs[] = {{"gmShaderMicrocode_FastDualTransform", "gxShaderAssembly_DualTransform"}};
  for (const auto& pair : pairs) {
    std::vector<std::uint32_t> pictures[2];
    for (int run = 0; run < 2; ++run) {
      ts::PrepareVuStage();
      SetUp();
      // A red square of vertex colours; the second field 200 to the right.
      const std::uint32_t header[4] = {4 | vp::kHeaderFlag, vp::kLayoutPlain, 0, 0};
      ts::WriteVu1(kBatch, header, 1);
      const std::uint32_t red[4] = {0xFE, 0, 0, 0x80};
      for (std::uint32_t i = 0; i < 4; ++i) {
        ts::WriteVu1Floats(kBatch + 1 + 3 * i, 0, 0, 1, 0);
        ts::WriteVu1(kBatch + 2 + 3 * i, red, 1);
        ts::WriteVu1Floats(kBatch + 3 + 3 * i, (i & 1) ? 150.0f : 100.0f, (i & 2) ? 150.0f : 100.0f, 1000.0f, 1.0f);
      }
      const std::uint32_t mask[4] = {0xC000, 0, 0, 0};
      ts::WriteVu1(vp::KickMaskAddress(kBatch, 4), mask, 1);
      const float shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 200, 0, 0, 1};
      ts::WriteVu1Matrix(kContext + ctx::kDualSecondFieldModelToScreen, shifted);
      ts::WriteVu1Matrix(kContext + ctx::kDualSecondFieldModelToClip, shifted);
      ts::WriteVu1FieldBlock(kContext + ctx::kDualFirstFieldBlock, 0);
      ts::WriteVu1FieldBlock(kContext + ctx::kDualSecondFieldBlock, 0);
      const std::uint32_t empty[4] = {0x8000, 0, 0, 0};
      ts::WriteVu1(kContext + ctx::kDualFirstFieldBlock + 3, empty, 1);
      ts::WriteVu1(kContext + ctx::kDualSecondFieldBlock + 3, empty, 1);
      Draw(run == 0 ? pair.game : pair.engine);
      for (int x : {90, 125, 160, 290, 325, 360}) pictures[run].push_back(ts::VuStagePixel(x, 125));
    }
    EXPECT_EQ(pictures[0], pictures[1]) << pair.game;
    EXPECT_EQ(pictures[0], (std::vector<std::uint32_t>{0, 0xFE, 0, 0, 0xFE, 0})) << pair.game;
  }
}

using GameProgramsDeathTest = GamePrograms;

// The colour transform: each vertex colour channel (128 full) times its scale plus its offset, clamped to a
// byte, then drawn by the transform stage.
TEST_F(GamePrograms, TheColourTransformScalesAndOffsetsEachChannel) {
  const struct {
    std::vector<std::vector<float>> rows;  // scale; offset x 128
    std::uint32_t pixel;                   // 0x00BBGGRR
    std::uint32_t alpha;
  } cases[] = {
      {{{1, 1, 1, 1}, {0, 0, 0, 0}}, 0x604020, 128},
      // Half the red, twice the green, the blue cleared and a full red offset: 16 + 128 clamps at 144.
      {{{0.5f, 2, 0, 1}, {128, 0, 0, 0}}, 0x008090, 128},
      // Offsets past a byte clamp at 255; a negative scale gives 0.
      {{{-1, 1, 1, 0.5f}, {0, 0, 300, 0}}, 0xFF4000, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixel);
    ts::PrepareVuStage();
    SetUp();
    WriteSquare({0, 0, 0}, vp::kLayoutPlain);
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t rgba[4] = {32, 64, 96, 128};
      ts::WriteVu1(kBatch + 2 + 3 * i, rgba, 1);
    }
    WriteRows(c.rows);
    ts::RunVuStage("gmShaderMicrocode_ColorTransform", kBatch, kContext);
    EXPECT_EQ(Colour(0)[3], c.alpha);
    ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
    EXPECT_EQ(ts::VuStagePixel(125, 125), c.pixel);
  }
}

// ---- rain ----

// The rain's rows: model (x, y, z) goes to clip (x + shift z, y, 0, z), and clip to the screen by
// (320 + 320 X / W, 224 + 224 Y / W), so that a point at depth z lies at pixel (320 + 320 (x / z + shift),
// 224 + 224 y / z). Lines with blending (IIP, ABE); the first field draws the even rows, the second the odd.
class RainProgram : public GamePrograms {
 protected:
  void SetUp() override {
    GamePrograms::SetUp();
    const std::uint32_t lines[4] = {0x8000, 1u << 14 | 0x49u << 15 | 2u << 28, 0x41, 0};
    ts::WriteVu1(vp::kStripTag, lines, 1);
    const float toScreen[16] = {320, 0, 0, 0, 0, 224, 0, 0, 0, 0, 0, 0, 320, 224, 1000, 1};
    ts::WriteVu1Matrix(vp::kClipToScreen, toScreen);
    WriteFieldToClip(gc::kRainModelToClip, 0.0f);
    WriteFieldToClip(gc::kRainSecondModelToClip, 0.5f);
    WriteBlocks(false);
  }
  static void WriteFieldToClip(std::uint32_t row, float shift) {
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, shift, 0, 0, 1, 0, 0, 0, 0};
    ts::WriteVu1Matrix(kContext + row, m);
  }
  // Each field's block: its scan mask and no blend; with `blend`, the blend (Cs - Cd) As + Cd and PRIM's
  // attributes in use (PRMODECONT), every row drawn.
  static void WriteBlocks(bool blend) {
    const std::uint64_t tag = 0x1000000000000002ull;
    const std::uint64_t first[6] = {tag, 0xE, blend ? 0x44u : 3u, blend ? 0x42u : 0x22u, blend ? 1u : 3u, 0x22u - (blend ? 8u : 0u)};
    const std::uint64_t second[6] = {tag, 0xE, blend ? 0x44u : 2u, blend ? 0x42u : 0x22u, blend ? 1u : 2u, 0x22u - (blend ? 8u : 0u)};
    ts::WriteVu1(kContext + gc::kRainFirstBlock, first, 3);
    ts::WriteVu1(kContext + gc::kRainSecondBlock, second, 3);
  }
  // A brush of drops (a line batch: position at H + 2 + 2i).
  static void WriteBrush(const std::vector<Normal>& drops) {
    const std::uint32_t header[4] = {static_cast<std::uint32_t>(drops.size()) | vp::kHeaderFlag, vp::kLayoutPlain, 0,
                                     0};
    ts::WriteVu1(kBatch, header, 1);
    for (std::uint32_t i = 0; i < drops.size(); ++i)
      ts::WriteVu1Floats(kBatch + 2 + 2 * i, drops[i].x, drops[i].y, drops[i].z, 1.0f);
  }
  struct Patch {
    Normal start, end;
  };
  static void WritePatches(const std::vector<Patch>& patches, float pending, float fade, float alpha,
                           const float (&colour)[4]) {
    ts::WriteVu1Floats(kContext + gc::kRainParameters, pending, fade, alpha, 0);
    ts::WriteVu1Floats(kContext + gc::kRainColour, colour[0], colour[1], colour[2], colour[3]);
    for (std::uint32_t i = 0; i < patches.size(); ++i) {
      const Patch& p = patches[i];
      ts::WriteVu1Floats(kContext + gc::kRainPatches + 2 * i, p.start.x, p.start.y, p.start.z, 1);
      ts::WriteVu1Floats(kContext + gc::kRainPatches + 2 * i + 1, p.end.x, p.end.y, p.end.z, 1);
    }
  }
};

constexpr float kOrange[4] = {128, 64, 0, 128};

TEST_F(RainProgram, EachDropOfEachPendingPatchIsAStreakFromItsStartToItsEndOnBothFields) {
  // Two drops: the second 0.25 right of the first (40 pixels at depth 2). Patch 0 runs from y -0.5 to 0.5 at
  // depth 2 (rows 168 to 280), patch 1 across from x -0.5 to -0.375 at y 0.75 (columns 240 to 260, row 308).
  const std::vector<Patch> patches = {{{0, -0.5f, 2}, {0, 0.5f, 2}}, {{-0.5f, 0.75f, 2}, {-0.375f, 0.75f, 2}}};
  const struct {
    float pending;
    int x, y;
    std::uint32_t pixel;
  } cases[] = {
      // Patch 0, drop 0: the first field's even rows at x 320, the second field's odd rows 160 right.
      {2, 320, 170, 0x004080}, {2, 320, 278, 0x004080}, {2, 320, 171, 0}, {2, 480, 171, 0x004080},
      {2, 480, 170, 0}, {2, 320, 164, 0}, {2, 320, 284, 0},
      // Drop 1 of patch 0, 40 pixels right.
      {2, 360, 224, 0x004080}, {2, 340, 224, 0},
      // Patch 1 (row 308 is even: the first field alone), drops 0 and 1.
      {2, 242, 308, 0x004080}, {2, 258, 308, 0x004080}, {2, 282, 308, 0x004080}, {2, 298, 308, 0x004080},
      {2, 270, 308, 0}, {2, 236, 308, 0},
      // One pending patch: patch 1 is not drawn; none pending, nothing.
      {1, 320, 224, 0x004080}, {1, 250, 308, 0}, {0, 320, 224, 0}, {0, 480, 225, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pending << " patches, pixel " << c.x << ", " << c.y);
    ts::PrepareVuStage();
    SetUp();
    WriteBrush({{0, 0, 0}, {0.25f, 0, 0}});
    WritePatches(patches, c.pending, 0.0f, 128.0f, kOrange);
    ts::RunVuStage("gmShaderMicrocode_Rain", kBatch, kContext);
    EXPECT_EQ(ts::VuStagePixel(c.x, c.y), c.pixel);
  }
}

TEST_F(RainProgram, AStreakFadesWithDepthToNothingAtTheFadeDistance) {
  // One drop; the patch spans y -0.25 z to 0.25 z at depth z, always rows 168 to 280 at x 320. Blending over
  // black gives Cs x As / 128: As = alpha x colour alpha / 128 x (1 - z / fade), fade 100.
  const struct {
    float depth;
    float colourAlpha;
    std::uint32_t pixel;
  } cases[] = {
      {1, 128, 0x003F7E},   // As 126 (0.99 of 128): red 126, green 63
      {50, 128, 0x002040},  // As 64
      {50, 64, 0x001020},   // half the colour's alpha: As 32
      {75, 128, 0x001020},  // As 32
      {100, 128, 0},        // at the fade distance
      {150, 128, 0},        // beyond it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    ts::PrepareVuStage();
    SetUp();
    WriteBlocks(true);
    WriteBrush({{0, 0, 0}});
    const float colour[4] = {128, 64, 0, c.colourAlpha};
    WritePatches({{{0, -0.25f * c.depth, c.depth}, {0, 0.25f * c.depth, c.depth}}}, 1, 100.0f, 128.0f, colour);
    ts::RunVuStage("gmShaderMicrocode_Rain", kBatch, kContext);
    EXPECT_EQ(ts::VuStagePixel(320, 224), c.pixel);
  }
}

TEST_F(RainProgram, AStreakReachingBehindTheCameraIsCutAtTheNearPlaneAndAFullBatchStaysInItsBuffer) {
  // From depth 2 (row 280) to 2 behind the camera: the streak is cut where Y meets W, the bottom of the view
  // (row 448), and drawn from row 280 down to there.
  WriteBrush({{0, 0, 0}});
  WritePatches({{{0, 0.5f, 2}, {0, 0.5f, -2}}}, 1, 0.0f, 128.0f, kOrange);
  ts::RunVuStage("gmShaderMicrocode_Rain", kBatch, kContext);
  EXPECT_EQ(ts::VuStagePixel(320, 282), 0x004080u);
  EXPECT_EQ(ts::VuStagePixel(320, 278), 0u);

  // 29 drops of 23 patches: 667 streaks a field, kicked in pieces that each fit the batch's buffer (the
  // next buffer is left as it was).
  ts::PrepareVuStage();
  SetUp();
  std::vector<Normal> drops;
  for (int i = 0; i < 29; ++i) drops.push_back({0.01f * static_cast<float>(i), 0, 0});
  WriteBrush(drops);
  std::vector<Patch> patches(23, Patch{{0, -0.5f, 2}, {0, 0.5f, 2}});
  for (int i = 0; i < 23; ++i) patches[static_cast<std::size_t>(i)].start.x = patches[static_cast<std::size_t>(i)].end.x =
      0.3f * static_cast<float>(i) - 3.0f;
  WritePatches(patches, 23, 0.0f, 128.0f, kOrange);
  ts::WriteVu1Floats(vp::BufferAddress(1), 7, 7, 7, 7);
  ts::RunVuStage("gmShaderMicrocode_Rain", kBatch, kContext);
  const float* next = reinterpret_cast<const float*>(ts::Vu1Quadword(vp::BufferAddress(1)));
  EXPECT_EQ(next[0], 7.0f);
  // Patch i's drops lie from column 320 + 48 (i - 10) to 44.8 pixels right of it: patches 10, 11 and 16
  // (drawn after 500 streaks; its drop 10 is 16 pixels right), and the gap after patch 10's last drop.
  for (int x : {320, 368, 608, 608 + 16}) EXPECT_EQ(ts::VuStagePixel(x, 224), 0x004080u) << x;
  EXPECT_EQ(ts::VuStagePixel(366, 224), 0u);
}

TEST_F(GameProgramsDeathTest, OversizedBatchesStopNamingThemselves) {
  const std::uint32_t header[4] = {30 | vp::kHeaderFlag, vp::kLayoutNormals, 0, 0};
  ts::WriteVu1(kBatch, header, 1);
  EXPECT_EXIT(ts::RunVuStage("gmShaderMicrocode_Glass", kBatch, kContext), ::testing::ExitedWithCode(1),
              "gmShaderMicrocode_Glass: batch at 0xB4 holds 30 vertices");
}

}  // namespace
