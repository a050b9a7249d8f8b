// Clearing chosen channels of the render target on the console device: the kept channels' pixels stay as they
// were, the others take the colour.
#include "game/render/textures/GM_RenderSurfaceUtil.h"
#include "game/render/textures/GM_TextureRenderSurface.h"

#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TextureRenderSurface.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

class ClearSurface : public CubeScreenshot {
 protected:
  // The whole pixel, alpha included (0xAABBGGRR).
  static std::uint32_t Pixel32(int x, int y) {
    return platform::gs::ReadLocalPixel(0, static_cast<std::uint32_t>(s_target), 10, x, y);
  }
};

TEST_F(ClearSurface, KeepingColourWritesOnlyTheAlpha) {
  const std::array<std::array<int, 2>, 3> points = {{{0, 0}, {320, 224}, {639, 447}}};
  std::vector<std::uint32_t> written, cleared;
  device->BeginFrame();
  s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
  gxRenderSurface* target = device->GetRenderTarget();
  ASSERT_TRUE(target->IsRendering());
  // Every channel written: colour and alpha.
  gmRenderSurfaceUtil::ClearSurface(target, 0, 0x80336699);
  // Alpha only, to 0.
  gmRenderSurfaceUtil::ClearSurface(target, 0xFFFFFF, 0);
  EXPECT_TRUE(target->IsRendering()) << "a frame already open is left open";
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
    const std::uint32_t pixel = Pixel32(p[0], p[1]);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x996633u) << std::hex << pixel;
    EXPECT_EQ(pixel >> 24, 0u) << std::hex << pixel;
  }
}

TEST_F(ClearSurface, AlphaKeptAndColourWritten) {
  device->BeginFrame();
  s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
  gxRenderSurface* target = device->GetRenderTarget();
  gmRenderSurfaceUtil::ClearSurface(target, 0, 0x40000000);
  gmRenderSurfaceUtil::ClearSurface(target, 0xFF000000, 0x00102030);
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  const std::uint32_t pixel = Pixel32(100, 100);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x302010u) << std::hex << pixel;
  // The rectangle's alpha reaches the frame halved (0x80 is the console's 1.0).
  EXPECT_EQ(pixel >> 24, 0x20u) << std::hex << pixel;
}

// A named render-to-texture surface: its texture is found in the archive under the name in capitals while the
// surface lives.
TEST_F(ClearSurface, ATextureSurfaceRegistersItsTextureInCapitals) {
  gxTextureArchiveSimple archive;
  {
    gmTextureRenderSurface surface("ScreenTexture1", 512, 16, nullptr);
    ASSERT_NE(surface.GetOwnSurface(), nullptr);
    gxTexture* texture = surface.GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName().c_str(), "SCREENTEXTURE1");
    EXPECT_EQ(archive.GetTexture("SCREENTEXTURE1"), texture);
    EXPECT_EQ(archive.GetNextTexture(nullptr), texture);
    EXPECT_EQ(surface.GetOwnSurface()->GetName(), "ScreenTexture1");
    surface.SetOwnSurface();
    EXPECT_EQ(surface.GetTexture(), texture);
  }
  // Gone from the archive: no texture left to walk.
  EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr);
}

}  // namespace
