// The scorches and impact marks in a picture, on a plane facing a camera five units away over the grey
// background (no texture archive here: both are drawn with the device's white texture). A scorch covers
// exactly its size round its point; both blend into the background by their alpha, one step of colour for
// every two of alpha, so that they fade out smoothly rather than vanish at half strength.
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace scorchPictureTest {

constexpr std::uint32_t kGrey = kBackground & 0xFFFFFF;

class ScorchPicture : public CubeScreenshot {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    sprites.LoadTextures();
  }
  // One frame running `draw` under the square camera, then the frame that shows it.
  template <typename Draw>
  void Frame(Draw draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  void DrawScorches() {
    Frame([] { gmProjectedSpriteManager::RenderInstance(); });
  }
  static std::uint32_t AtPoint(float x, float y) {
    const auto p = tsSquareCameraPixel(x, y, 5.0f);
    return CubeScreenshot::At(p);
  }
  // The grey of a picture that is grey all over (every channel alike).
  static int GreyAt(float x, float y) {
    const std::uint32_t c = AtPoint(x, y);
    EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF) << x << ", " << y;
    EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF) << x << ", " << y;
    return static_cast<int>(c & 0xFF);
  }
  gmProjectedSpriteManager sprites;
};

TEST_F(ScorchPicture, ALitScorchCoversExactlyItsSquareOnTheGroundAndGoesWhenItGoesOut) {
  gmSurfaceImpactManager impacts;
  DrawScorches();
  EXPECT_EQ(AtPoint(1.0f, 0.0f), kGrey) << "none lit";
  // The ground's height five units ahead less the lift: the square lies on the plane z = 5, 6 across round
  // (1, 0), from x -2 to 4 and y -3 to 3.
  impacts.SpawnScorch(mlVector3D(1.0f, 0.0f, 5.0f - gmProjectedSpriteManager::c_lift));
  DrawScorches();
  Save("scorch");
  const struct {
    float x, y;
    bool inside;
  } points[] = {
      {1.0f, 0.0f, true},   {-1.9f, 0.0f, true},  {3.9f, 0.0f, true},   {1.0f, 2.9f, true},  {1.0f, -2.9f, true},
      {-1.9f, 2.9f, true},  {-2.1f, 0.0f, false}, {4.1f, 0.0f, false},  {1.0f, 3.1f, false}, {1.0f, -3.1f, false},
      {-2.1f, 3.1f, false},
  };
  // Just lit, at full strength: the white square over the grey.
  for (const auto& p : points)
    EXPECT_EQ(AtPoint(p.x, p.y), p.inside ? 0xFAFAFAu : kGrey) << p.x << ", " << p.y;
  impacts.Update(10.0f);
  DrawScorches();
  for (const auto& p : points) EXPECT_EQ(AtPoint(p.x, p.y), kGrey) << "gone out: " << p.x << ", " << p.y;
}

// The scorch's grey level is its alpha: each level lands between the background (64) and the white square
// (250) in proportion, about 64 + 187 x (grey / 2) / 128 as the device rounds and dithers it; the levels
// either side of half strength are a step apart, not the square and nothing.
TEST_F(ScorchPicture, AScorchBlendsWithTheGroundInProportionToItsGrey) {
  const std::unique_ptr<gmProjectedSprite> scorch(gmProjectedSprite_CreateScorch(6.0f, 255));
  scorch->SetEnabled(true);
  scorch->SetGroundPosition(1.0f, 0.0f);
  scorch->SetGroundHeight(5.0f - gmProjectedSpriteManager::c_lift);
  const struct {
    std::uint32_t grey;
    int expected;
  } cases[] = {{255, 250}, {203, 211}, {192, 204}, {128, 157}, {127, 155}, {64, 109}, {16, 74}, {1, 64}};
  int previous = 0x100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grey);
    scorch->SetColour(0xFF000000u | c.grey << 16 | c.grey << 8 | c.grey);
    DrawScorches();
    const int grey = GreyAt(1.0f, 0.0f);
    EXPECT_EQ(grey, c.expected);
    EXPECT_LE(grey, previous) << "no darker level draws brighter";
    previous = grey;
    EXPECT_EQ(AtPoint(-2.1f, 0.0f), kGrey) << "the ground round it untouched";
  }
}

// An impact mark fades over its ten seconds as 1 - f^2 of its alpha, and the picture follows it down to
// the background, a step at a time.
TEST_F(ScorchPicture, AnImpactMarkFadesIntoTheGroundOverItsLife) {
  const struct {
    float age;
    int alpha;  // 255 (1 - (age / 10)^2); -1: past its life, not drawn
    int expected;
  } cases[] = {{0.0f, 255, 250}, {5.0f, 191, 202}, {7.0f, 130, 158}, {8.5f, 70, 114},
               {9.7f, 15, 72},    {10.5f, -1, 64}};
  int previous = 0x100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    // A square two across on the plane facing the camera, round (1, 0, 5), born `age` before the set's clock.
    gmDirtImpactAttachment marks;
    marks.AddDecal(gmOrientedDecalSet::Decal{mlVector3D(1.0f, 0.0f, 5.0f), mlVector3D(-1.0f, 0.0f, 0.0f),
                                             mlVector3D(0.0f, 1.0f, 0.0f), -c.age, 0xFFFFFFFFu});
    Frame([&] { marks.Render(); });
    if (c.age == 5.0f) Save("mark");
    const int grey = GreyAt(1.0f, 0.0f);
    EXPECT_EQ(grey, c.expected);
    EXPECT_LE(grey, previous);
    previous = grey;
    EXPECT_EQ(AtPoint(1.0f, 1.1f), kGrey) << "outside the mark";
    EXPECT_EQ(GreyAt(1.0f, 0.9f), grey) << "the whole mark alike";
  }
}

}  // namespace scorchPictureTest
