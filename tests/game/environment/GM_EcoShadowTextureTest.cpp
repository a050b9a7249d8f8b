// The tree shadows' texture drawn by the console device into GS memory and read back: the firs in the disc
// leave their shadows in the surface's alpha byte (their green copied there), the ground without a tree stays
// clear, and the border is black all round.
#include "game/environment/GM_EcosystemManager.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_TextureGroup.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace gmEcoShadowTextureTest {

class EcoShadowTexture : public CubeScreenshot {
 protected:
  void SetUp() override {
    CubeScreenshot::SetUp();
    // The game's switches: scene displays and their lists draw, and screen rectangles take their own
    // attributes (texturing) from PRIM.
    gxPerformanceManager::Startup();
    dbDictionaryManager::Startup(true);
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false));
    utGameConfig::Startup("/configs/0_defs.tmd");
    gmVisualEnvironmentState::Startup();
    gmShaderManager::Startup(false);
  }
  void TearDown() override {
    gmShaderManager::Shutdown();
    gmVisualEnvironmentState::Shutdown();
    utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
    gxPerformanceManager::Shutdown();
    CubeScreenshot::TearDown();
  }

  // The alpha bytes of the current arrangement's surface after one shadow render with the camera at the
  // origin looking along +X (no views): the disc's centre lies 140 ahead, snapped to 119 texels.
  std::vector<int> RenderAlphas(gmEcosystemManager& manager) {
    gxTextureGroup level;
    manager.CaptureTextures(&level);
    gxRenderSurface* surface = manager.GetShadowSurface(manager.CurrentArrangement());
    if (surface == nullptr) {
      ADD_FAILURE() << "no shadow surface";
      return {};
    }
    manager.UpdateShadowProjection();
    device->BeginFrame();
    // The game draws the texture under the static scene's shaders, the tree sprites' among them.
    gmShaderManager::GetInstance()->LoadShaderGroup(gmShaderGroup_StaticScene);
    manager.RenderShadowTexture();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
    const auto block = static_cast<std::uint32_t>(surface->GetMemoryRange().start / 256);
    const auto width = static_cast<std::uint32_t>((surface->GetWidth() + 63) / 64);
    std::vector<int> alphas(256 * 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        alphas[static_cast<std::size_t>(y * 256 + x)] =
            static_cast<int>(platform::gs::ReadLocalPixel(0, block, width, x, y) >> 24);
    return alphas;
  }

  tsTempDataRoot m_root;
};

// What a patch of shadow in the texture holds: how many texels are above zero, their middle, and the
// strongest.
struct Patch {
  int count = 0, x = 0, y = 0, peak = 0;
};

Patch Measure(const std::vector<int>& alphas, int left, int right) {
  Patch patch;
  long sumX = 0, sumY = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = left; x < right; ++x) {
      const int a = alphas[static_cast<std::size_t>(y * 256 + x)];
      if (a == 0) continue;
      ++patch.count;
      sumX += x;
      sumY += y;
      patch.peak = std::max(patch.peak, a);
    }
  if (patch.count > 0) {
    patch.x = static_cast<int>(sumX / patch.count);
    patch.y = static_cast<int>(sumY / patch.count);
  }
  return patch;
}

// Firs 10 and 250 ahead of the camera (the disc's centre at 139.45, 300 / 256 units a texel): each leaves its
// sprite in the texture's alpha on the disc's centre line, 110 texels behind the centre and 94 beyond it, the
// near one at intensity 254 and the far one at 77 (the square of the distance over four times the radius's),
// both halved by the fade rectangle (fade level 0.5). Without trees the texture holds nothing; the border is
// black all round.
TEST_F(EcoShadowTexture, EachFirInTheDiscLeavesItsShadowInTheAlphaFadingWithItsDistanceFromTheCamera) {
  const struct {
    const char* what;
    std::vector<tl::EcoTree> trees;
  } cases[] = {{"no tree", {}},
               {"firs at 10 and 250", {tsEcoTree({10.0f, 0.0f, 0.0f}, 0, 1.0f), tsEcoTree({250.0f, 0.0f, 0.0f}, 0, 1.0f)}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ecoCollection collection;
    // Queries meet the trees of types with a collision model (their trunks), as the village's firs have.
    tsEcoQueriedType(collection, 0);
    if (!c.trees.empty()) tsPlantForest(*collection.GetQuadtree(), c.trees);
    gmEcosystemManager manager;
    ASSERT_TRUE(manager.ShadowsEnabled());
    ASSERT_TRUE(manager.Startup());
    manager.SetCollection(&collection);
    const std::vector<int> alphas = RenderAlphas(manager);
    manager.SetCollection(nullptr);
    manager.Shutdown();
    ASSERT_EQ(alphas.size(), 256u * 256u);
    auto at = [&](int x, int y) { return alphas[static_cast<std::size_t>(y * 256 + x)]; };
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(at(i, 0), 0) << i;
      EXPECT_EQ(at(i, 255), 0) << i;
      EXPECT_EQ(at(0, i), 0) << i;
      EXPECT_EQ(at(255, i), 0) << i;
    }
    const Patch near = Measure(alphas, 0, 128);
    const Patch far = Measure(alphas, 128, 256);
    if (c.trees.empty()) {
      EXPECT_EQ(near.count + far.count, 0) << "open ground casts nothing";
      continue;
    }
    ASSERT_GT(near.count, 0) << "the near fir's shadow reaches the texture";
    ASSERT_GT(far.count, 0) << "the far fir's shadow reaches the texture";
    EXPECT_NEAR(near.x, 128 - 110, 1);
    EXPECT_NEAR(near.y, 128, 1);
    EXPECT_NEAR(far.x, 128 + 94, 1);
    EXPECT_NEAR(far.y, 128, 1);
    EXPECT_GT(at(near.x, near.y), 0);
    EXPECT_GT(at(far.x, far.y), 0);
    EXPECT_NEAR(near.peak, 254 / 2, 2);
    EXPECT_NEAR(far.peak, 77 / 2, 2);
    // Sprites of one size: alike in area, the far one only fainter.
    EXPECT_NEAR(near.count, far.count, near.count / 10);
    // Between them, the middle of the disc stays clear.
    EXPECT_EQ(at(128, 128), 0);
  }
}

}  // namespace gmEcoShadowTextureTest
