// The programs that make their own geometry: grass and drift sprites over a triangle, prism faces, each on
// both fields' lines.
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace ctx = platform::vu::context;
namespace vp = platform::vu::packet;

constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
constexpr std::uint32_t kRed = 0x80;

// A plain three-vertex strip whose last vertex closes the triangle.
void WriteTriangle(const float (&p)[3][3]) {
  const std::uint32_t header[4] = {3 | vp::kHeaderFlag, vp::kLayoutPlain, 0, 0};
  ts::WriteVu1(kBatch, header, 1);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t colour[4] = {kRed, 0, 0, 0x80};
    ts::WriteVu1(kBatch + 2 + 3 * i, colour, 1);
    ts::WriteVu1Floats(kBatch + 3 + 3 * i, p[i][0], p[i][1], p[i][2], 1.0f);
  }
  const std::uint32_t mask[4] = {0xC000, 0, 0, 0};
  ts::WriteVu1(vp::KickMaskAddress(kBatch, 3), mask, 1);
}

// Both fields (camera 2 200 pixels right), sprites 10 wide and 20 high at depth 1, untextured, and every
// scatter point at (0.3, 0.3).
void WriteScatterHead(std::uint32_t points) {
  ts::WriteVu1Floats(kContext + ctx::kScatterSpriteSize, -10.0f, -20.0f, 0, 0);
  ts::WriteVu1ScreenMatrix(kContext + ctx::kScatterFirstMatrix, 5.0f);
  ts::WriteVu1ScreenMatrix(kContext + ctx::kScatterSecondMatrix, 205.0f);
  ts::WriteVu1FieldBlock(kContext + ctx::kScatterFirstBlock, 3);
  ts::WriteVu1FieldBlock(kContext + ctx::kScatterSecondBlock, 2);
  const std::uint32_t textureTag[4] = {1, 0x102B4000 & ~(0x10u << 15), 2, 0};  // sprite, ABE, no texture
  ts::WriteVu1(kContext + ctx::kScatterFirstTexture, textureTag, 1);
  for (std::uint32_t k = 0; k < 32; ++k) ts::WriteVu1Floats(kContext + points + k, 0.3f, 0.3f, 0.0f, 0.3f);
}

class ScatterPrograms : public ::testing::Test {
 protected:
  void SetUp() override { ts::PrepareVuStage(); }
  void TearDown() override { tsResetPlatform(); }
};

TEST_F(ScatterPrograms, GrassBladesStandOnTheTriangleInBothFieldsAndFadeWithDistance) {
  WriteScatterHead(ctx::kGrassPoints);
  // minRadius 5, maxDensity 1 a pixel, density 10, fall-off over 8.
  ts::WriteVu1Floats(kContext + ctx::kScatterParameters, 5.0f, 1.0f, 10.0f, 8.0f);
  WriteTriangle({{100, 100, 1}, {200, 100, 1}, {100, 200, 1}});
  ts::RunVuStage("gxShaderAssembly_Grass", kBatch, kContext);
  // The blade stands at (130, 130): x 125..135, up to y 110.
  const struct {
    int x, y;
    std::uint32_t colour;
  } pixels[] = {{130, 120, kRed}, {130, 121, 0}, {330, 121, kRed}, {330, 120, 0}, {140, 120, 0}, {130, 134, 0}};
  for (const auto& p : pixels) EXPECT_EQ(ts::VuStagePixel(p.x, p.y), p.colour) << p.x << ", " << p.y;

  // The same triangle 20 units away lies past minRadius + fall-off: no blades.
  ts::PrepareVuStage();
  WriteScatterHead(ctx::kGrassPoints);
  ts::WriteVu1Floats(kContext + ctx::kScatterParameters, 5.0f, 1.0f, 10.0f, 8.0f);
  WriteTriangle({{2000, 2000, 20}, {4000, 2000, 20}, {2000, 4000, 20}});
  ts::RunVuStage("gxShaderAssembly_Grass", kBatch, kContext);
  for (int y = 100; y < 200; y += 2) EXPECT_EQ(ts::VuStagePixel(105, y), 0u) << y;
}

TEST_F(ScatterPrograms, DriftCarriesItsSpritesAlongTheTravelVectorWithThePhase) {
  const struct {
    float phase;
    int x;                                // where the sprite's right half lands
  } cases[] = {{0.0f, 140}, {0.5f, 90}};  // offsets (0.6 - 0.5) and (0.1 - 0.5) times 100
  for (const auto& c : cases) {
    ts::PrepareVuStage();
    WriteScatterHead(ctx::kDriftPoints);
    // Phase, density, full alpha, rolloff; travel 100 along x, no minimum distance.
    ts::WriteVu1Floats(kContext + ctx::kScatterParameters, c.phase, 0.001f, 128.0f, 1.0f);
    ts::WriteVu1Floats(kContext + ctx::kDriftTravel, 100.0f, 0.0f, 0.0f, 0.0f);
    WriteTriangle({{100, 100, 1}, {200, 100, 1}, {100, 200, 1}});
    ts::RunVuStage("gxShaderAssembly_Drift", kBatch, kContext);
    EXPECT_EQ(ts::VuStagePixel(c.x, 120), kRed) << c.phase;
    EXPECT_EQ(ts::VuStagePixel(c.x + 200, 121), kRed) << c.phase;
    EXPECT_EQ(ts::VuStagePixel(c.x == 140 ? 90 : 140, 120), 0u) << c.phase;
  }
}

TEST_F(ScatterPrograms, PrismsDrawTheFacesOfTheModeThatFaceTheCamera) {
  // Screen y = y + z with no perspective: the +y face covers x 180..220, y 200..240, the -y face y 160..200.
  const float oblique[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1000, 1};
  float shifted[16];
  for (int i = 0; i < 16; ++i) shifted[i] = oblique[i];
  shifted[12] = 300.0f;
  const std::uint32_t words[4] = {0, 0, 0, 128};
  const struct {
    float cameraY;
    int y;  // a line of the face it sees
    std::uint32_t colour;
    int otherY;
  } cases[] = {{1000.0f, 230, 0x80, 170}, {-1000.0f, 170, 0x8000, 230}};
  for (const auto& c : cases) {
    ts::PrepareVuStage();
    ts::WriteVu1Matrix(vp::kContextLoadMatrix, oblique);
    ts::WriteVu1Matrix(kContext + ctx::kPrismSecondFieldMatrix, shifted);
    ts::WriteVu1FieldBlock(kContext + ctx::kPrismFirstBlock, 3);
    ts::WriteVu1FieldBlock(kContext + ctx::kPrismSecondBlock, 2);
    ts::WriteVu1Floats(kContext + ctx::kPrismColourA, 1.0f, 0.0f, 0.0f, 0.0f);
    ts::WriteVu1Floats(kContext + ctx::kPrismColourB, 0.0f, 1.0f, 0.0f, 0.0f);
    ts::WriteVu1Floats(kContext + ctx::kPrismParameters, 20.0f, 20.0f, 20.0f, 0.0f);
    ts::WriteVu1(kContext + ctx::kPrismWords, words, 1);
    WriteTriangle({{200, 200, 0}, {200, 200, 0}, {200, 200, 0}});
    ts::WriteVu1Floats(kContext + ctx::kPrismCameraPosition, 200.0f, c.cameraY, 0.0f, 0.0f);
    ts::RunVuStage("gxShaderAssembly_RectPrism", kBatch, kContext);
    EXPECT_EQ(ts::VuStagePixel(200, c.y), c.colour) << c.cameraY;
    EXPECT_EQ(ts::VuStagePixel(200, c.y + 1), 0u) << c.cameraY;
    EXPECT_EQ(ts::VuStagePixel(500, c.y + 1), c.colour) << c.cameraY;
    EXPECT_EQ(ts::VuStagePixel(200, c.otherY), 0u) << c.cameraY;
  }
}

}  // namespace
