// Projected spots drawn by the console device with the disc's "CircleShadow": two spots that overlap add up
// where they meet, each alone brightening the grey background, and a disabled one draws nothing. (The
// ecosystem's top-down shadow pass is not built yet: the spots are drawn into the frame under the sprite
// fixture's camera, which looks along +x from the origin, so a spot on the ground plane z = 0 faces it.)
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "tests/game/effects/TS_SpriteScenes.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_EffectImages.h"
#include "tools/texture/TL_QtfWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace projectedSpritePictureTest {

class ProjectedSpritePicture : public tsSprites::Picture {
 protected:
  void SetUp() override {
    tsSprites::Picture::SetUp();
    for (const tlNamedImage& image : tlEffectImages()) {
      const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions{}), false);
      root.Write(image.name + ".qtf", std::string(qtf.begin(), qtf.end()));
    }
    archive = std::make_unique<gmTextureArchive>();
    manager = std::make_unique<gmProjectedSpriteManager>();
    manager->LoadTextures();
  }
  void TearDown() override {
    spots.clear();
    manager.reset();
    archive.reset();
    tsSprites::Picture::TearDown();
  }
  // A spot whose drawn centre (its position plus the tweak) is (x, y, 0).
  gmProjectedSprite* Spot(float x, float y, unsigned char grey) {
    spots.emplace_back(gmProjectedSprite_CreateStandardSpot(0.25f, grey));
    spots.back()->SetGroundPosition(x + 1.0f, y + 0.7f);
    spots.back()->SetEnabled(true);
    return spots.back().get();
  }
  static int Red(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }

  tsTempDataRoot root;
  std::unique_ptr<gmTextureArchive> archive;
  std::unique_ptr<gmProjectedSpriteManager> manager;
  std::vector<std::unique_ptr<gmProjectedSprite>> spots;
};

TEST_F(ProjectedSpritePicture, TwoOverlappingSpotsAddUpWhereTheyMeet) {
  ASSERT_TRUE(manager->GetSpotTexture() != nullptr && manager->GetSpotTexture()->IsLoaded());
  // Two spots 0.4 apart across the view, five ahead; each alone, then both.
  const mlVector3D left(5.0f, 0.2f, 0.0f), right(5.0f, -0.2f, 0.0f), middle(5.0f, 0.0f, 0.0f);
  gmProjectedSprite* a = Spot(left.x, left.y, 64);
  gmProjectedSprite* b = Spot(right.x, right.y, 64);
  b->SetEnabled(false);
  Frame([this] { manager->Render(manager->GetSpotTexture()); });
  const std::uint32_t aloneA = AtWorld(middle);
  a->SetEnabled(false);
  b->SetEnabled(true);
  Frame([this] { manager->Render(manager->GetSpotTexture()); });
  const std::uint32_t aloneB = AtWorld(middle);
  a->SetEnabled(true);
  Frame([this] { manager->Render(manager->GetSpotTexture()); });
  Save("projected-spots");
  const std::uint32_t both = AtWorld(middle);
  const int grey = Red(tsSprites::kGrey);
  EXPECT_GT(Red(aloneA), grey) << std::hex << aloneA;
  EXPECT_GT(Red(aloneB), grey) << std::hex << aloneB;
  EXPECT_NEAR(Red(both) - grey, (Red(aloneA) - grey) + (Red(aloneB) - grey), 2) << std::hex << both;
  EXPECT_GT(Red(both), Red(aloneA));
  // Far from both, the background.
  EXPECT_EQ(AtWorld(mlVector3D(5.0f, 3.0f, 2.0f)) & 0xFFFFFF, tsSprites::kGrey);
  a->SetEnabled(false);
  b->SetEnabled(false);
  Frame([this] { manager->Render(manager->GetSpotTexture()); });
  EXPECT_EQ(AtWorld(middle) & 0xFFFFFF, tsSprites::kGrey) << "disabled spots draw nothing";
}

}  // namespace projectedSpritePictureTest
