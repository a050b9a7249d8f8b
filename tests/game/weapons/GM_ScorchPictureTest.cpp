// The scorches in a picture: the projected-sprite manager draws a lit scorch as a square on the ground, here
// a plane facing a camera five units away, over the grey background: while lit, the square covers exactly its
// size round its point; once it has gone out nothing is drawn. (No texture archive here: the square is drawn
// with the device's white texture.)
#include "game/effects/GM_ProjectedSpriteManager.h"
#include "game/effects/GM_ProjectedSprite.h"
#include "game/weapons/GM_SurfaceImpactManager.h"
#include "game/weapons/GM_SurfaceImpactScorch.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace scorchPictureTest {

constexpr std::uint32_t kGrey = kBackground & 0xFFFFFF;

class ScorchPicture : public CubeScreenshot {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    sprites.LoadTextures();
  }
  // One frame drawing the scorches under the square camera, then the frame that shows it.
  void Draw() {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    gmProjectedSpriteManager::RenderInstance();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  static std::uint32_t AtPoint(float x, float y) {
    const auto p = tsSquareCameraPixel(x, y, 5.0f);
    return CubeScreenshot::At(p);
  }
  gmProjectedSpriteManager sprites;
};

TEST_F(ScorchPicture, ALitScorchCoversExactlyItsSquareOnTheGroundAndGoesWhenItGoesOut) {
  gmSurfaceImpactManager impacts;
  Draw();
  EXPECT_EQ(AtPoint(1.0f, 0.0f), kGrey) << "none lit";
  // The ground's height five units ahead less the lift: the square lies on the plane z = 5, 6 across round
  // (1, 0), from x -2 to 4 and y -3 to 3.
  impacts.SpawnScorch(mlVector3D(1.0f, 0.0f, 5.0f - gmProjectedSpriteManager::c_lift));
  impacts.Update(1.0f);
  Draw();
  Save("scorch");
  const struct {
    float x, y;
    bool inside;
  } points[] = {
      {1.0f, 0.0f, true},   {-1.9f, 0.0f, true},  {3.9f, 0.0f, true},   {1.0f, 2.9f, true},  {1.0f, -2.9f, true},
      {-1.9f, 2.9f, true},  {-2.1f, 0.0f, false}, {4.1f, 0.0f, false},  {1.0f, 3.1f, false}, {1.0f, -3.1f, false},
      {-2.1f, 3.1f, false},
  };
  // Strong (grey 203 one second on): the white square over the grey, as the white "<NULL>" texture gives it.
  for (const auto& p : points)
    EXPECT_EQ(AtPoint(p.x, p.y), p.inside ? 0xEDEDEDu : kGrey) << p.x << ", " << p.y;
  impacts.Update(9.0f);
  Draw();
  for (const auto& p : points) EXPECT_EQ(AtPoint(p.x, p.y), kGrey) << "gone out: " << p.x << ", " << p.y;
}

}  // namespace scorchPictureTest
