// A sprite drawn the whole way through the console device, read back from the frame buffer.
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/effects/GX_Sprite.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class SpriteScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    // Primitives take their attributes (texturing) from PRIM.
    m_primAttributes = gxPerformanceManager::GetSwitch(kPrimAttributes);
    gxPerformanceManager::SetSwitch(kPrimAttributes, true);
    CubeScreenshot::SetUp();
  }
  void TearDown() override {
    CubeScreenshot::TearDown();
    gxPerformanceManager::SetSwitch(kPrimAttributes, m_primAttributes);
  }

  // One frame drawing the sprite for a camera at the origin looking down +z (x to the right, y up), then the
  // frame that shows it.
  void Draw(gxxSprite& sprite) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    sprite.Render(mlMatrix3x4(mlVectorZ, mlVectorX, mlVectorY, mlVector3D(0.0f, 0.0f, 0.0f)));
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

 private:
  static constexpr auto kPrimAttributes = static_cast<gxPerformanceSwitch>(12);
  bool m_primAttributes = false;
};

TEST_F(SpriteScreenshot, SpriteCoversItsSquareAroundThePosition) {
  gxxSprite sprite;
  sprite.SetPosition(mlVector3D(0.5f, 0.25f, 5.0f));
  sprite.SetRadius(0.5f);
  sprite.SetColor(gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  Draw(sprite);
  Save("sprite");
  // From (0, -0.25) to (1, 0.75) five units ahead: pixels 320-384 across, 176-240 down, in full red (the GS
  // reads back red lowest).
  const std::uint32_t inside = At(Pixel(0.5f, 0.25f, 5.0f));
  EXPECT_EQ(inside, 0x0000FFu) << std::hex << inside;
  for (const auto& [x, y] : {std::array<int, 2>{322, 238}, {382, 178}, {322, 178}, {382, 238}}) {
    EXPECT_EQ(At({x, y}), inside) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::array<int, 2>{316, 208}, {388, 208}, {352, 172}, {352, 244}}) {
    EXPECT_EQ(At({x, y}), kBackground & 0xFFFFFFu) << x << ", " << y;
  }
}

}  // namespace
