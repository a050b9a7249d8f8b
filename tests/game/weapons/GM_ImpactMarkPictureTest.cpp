// Impact marks drawn with the disc's own mark textures, looked up by name as the level's mark sets do, on a
// plane facing a camera five units away over the grey background. The dirt mark is its texture's dark spot:
// solid and centred in its square, fading into the ground towards its edge, the square's corners untouched. The
// level's mark set ages by the game's frame in the effects manager's update: a mark still shows nine seconds
// after it was laid and is gone after ten.
#include "foundation/util/UT_Localisation.h"
#include "game/effects/GM_EffectsManager.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SquareCamera.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_EffectImages.h"
#include "tools/texture/TL_QtfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace impactMarkPictureTest {

constexpr std::uint32_t kGrey = kBackground & 0xFFFFFF;
// The dirt texture's solid middle (0x38, 0x24, 0x0F) under the mark's white at full strength, over the grey:
// red lowest, as the frame holds it.
constexpr std::uint32_t kDirtSpot = 0x0E2337;

// The mark is two across round (1, 0) on the plane z = 5: its square runs from x 0 to 2 and y -1 to 1.
constexpr float kCentreX = 1.0f;
constexpr float kCentreY = 0.0f;

class ImpactMarkPicture : public CubeScreenshot {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    // The effect textures as the disc builder writes them, under the data root the archive reads.
    for (const tlNamedImage& image : tlEffectImages()) {
      const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions{}), false);
      root.Write(image.name + ".qtf", std::string(qtf.begin(), qtf.end()));
    }
    archive = std::make_unique<gmTextureArchive>();
  }
  void TearDown() override {
    archive.reset();
    CubeScreenshot::TearDown();
  }
  // One frame drawing the set under the square camera, then the frame that shows it.
  void Draw(gmOrientedDecalSet& marks) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    marks.Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  static void Lay(gmFootstepAttachment& marks) {
    marks.AddFootstep(mlVector3D(kCentreX, kCentreY, 5.0f), mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, -1.0f),
                      1.0f, 0xFFFFFFFFu);
  }
  // The set's clock run on by `seconds` of game frames.
  static void Age(gmOrientedDecalSet& marks, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / utLocalisation::GetTimeStep()));
    for (int i = 0; i < frames; ++i) marks.Update();
  }
  // The pixel at (dx, dy) from the mark's centre on its plane.
  static std::uint32_t At(float dx, float dy) {
    return CubeScreenshot::At(tsSquareCameraPixel(kCentreX + dx, kCentreY + dy, 5.0f));
  }
  static int Channel(std::uint32_t colour, int k) { return static_cast<int>(colour >> (8 * k) & 0xFF); }

  tsTempDataRoot root;
  std::unique_ptr<gmTextureArchive> archive;
};

TEST_F(ImpactMarkPicture, ADirtMarkIsItsTexturesDarkSpotCentredInItsSquareAndFadingIntoTheGround) {
  gmDirtImpactAttachment marks;
  ASSERT_NE(marks.GetStateBlock(), nullptr);
  ASSERT_NE(marks.GetStateBlock()->GetTexture(), nullptr) << "the disc's \"ImpactMark_Dirt\"";
  Lay(marks);
  Draw(marks);
  Save("dirt-mark");
  // The solid middle reaches 0.6 of the way to the edge each way, alike on all four sides.
  for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{
           {0.0f, 0.0f}, {0.5f, 0.0f}, {-0.5f, 0.0f}, {0.0f, 0.5f}, {0.0f, -0.5f}, {0.35f, 0.35f}, {-0.35f, -0.35f}})
    EXPECT_EQ(At(dx, dy), kDirtSpot) << dx << ", " << dy;
  // Its edge fades: 0.8 of the way out the ground shows through, the same each way, lighter than the middle
  // and darker than the ground in every channel.
  const std::uint32_t edge = At(0.8f, 0.0f);
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(Channel(edge, k), Channel(kDirtSpot, k)) << std::hex << edge;
    EXPECT_LT(Channel(edge, k), Channel(kGrey, k)) << std::hex << edge;
  }
  for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{{-0.8f, 0.0f}, {0.0f, 0.8f}, {0.0f, -0.8f}}) {
    const std::uint32_t other = At(dx, dy);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Channel(other, k), Channel(edge, k), 2) << dx << ", " << dy;
  }
  // The square's corners are clear: the ground shows as it was, as it does outside the square.
  for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{
           {0.9f, 0.9f}, {-0.9f, 0.9f}, {0.9f, -0.9f}, {-0.9f, -0.9f}, {1.1f, 0.0f}, {-1.1f, 0.0f}, {0.0f, 1.1f}})
    EXPECT_EQ(At(dx, dy), kGrey) << dx << ", " << dy;
}

// A metal mark is its texture's dark spot with the glowing ring of the texture's right half over it while it is
// fresh: a second old the ring shows orange round the middle, which stays dark; from a quarter of its life on
// only the spot is drawn, dark where the ring was.
TEST_F(ImpactMarkPicture, AFreshMetalMarkGlowsInARingRoundItsDarkSpotAndTheGlowGoesFirst) {
  gmMetalImpactAttachment marks;
  Lay(marks);
  Age(marks, 1.0f);
  Draw(marks);
  Save("metal-mark");
  const std::uint32_t middle = At(0.0f, 0.0f);
  const std::uint32_t ring = At(0.45f, 0.0f);
  // Orange: red over green over blue, and brighter than the spot.
  EXPECT_GT(Channel(ring, 0), Channel(ring, 1)) << std::hex << ring;
  EXPECT_GT(Channel(ring, 1), Channel(ring, 2)) << std::hex << ring;
  EXPECT_GT(Channel(ring, 0), Channel(middle, 0) + 0x40) << std::hex << ring << " " << middle;
  // The ring is round: the same on the other side and above.
  for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{{-0.45f, 0.0f}, {0.0f, 0.45f}, {0.0f, -0.45f}})
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Channel(At(dx, dy), k), Channel(ring, k), 8) << dx << ", " << dy;
  // The dark middle: the spot's own colour, darker than the ground in every channel.
  for (int k = 0; k < 3; ++k) EXPECT_LT(Channel(middle, k), 0x20) << std::hex << middle;
  Age(marks, 2.0f);
  Draw(marks);
  EXPECT_EQ(At(0.45f, 0.0f), At(0.0f, 0.0f)) << "only the spot, three seconds old";
  EXPECT_LT(Channel(At(0.45f, 0.0f), 0), Channel(kGrey, 0));
}

// A scorch with the disc's "Scorch" texture, six across on the plane five ahead (twelve pixels a texel): its
// middle is the texture's dark spot, and its edge fades into the ground a little at every pixel, the texture
// read bilinear, rather than in steps a texel wide.
TEST_F(ImpactMarkPicture, AScorchIsItsTexturesDarkSpotFadingSmoothlyIntoTheGround) {
  gmProjectedSpriteManager sprites;
  sprites.LoadTextures();
  ASSERT_NE(sprites.GetScorchTexture(), nullptr) << "the disc's \"Scorch\"";
  const std::unique_ptr<gmProjectedSprite> scorch(gmProjectedSprite_CreateScorch(6.0f, 255));
  scorch->SetEnabled(true);
  scorch->SetGroundPosition(kCentreX, kCentreY);
  scorch->SetGroundHeight(5.0f - gmProjectedSpriteManager::c_lift);
  device->BeginFrame();
  s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
  tsSetSquareCamera();
  gmProjectedSpriteManager::RenderInstance();
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  Save("scorch-texture");
  const std::uint32_t middle = At(0.0f, 0.0f);
  for (int k = 0; k < 3; ++k) EXPECT_LT(Channel(middle, k), 0x18) << std::hex << middle;
  // The fade, from 3.0 to 1.8 out along the row through the middle (77 pixels, about 6 texels): its colours
  // darken step by step, many more of them than the texels it spans.
  const auto from = tsSquareCameraPixel(kCentreX - 2.95f, kCentreY, 5.0f);
  const auto to = tsSquareCameraPixel(kCentreX - 1.85f, kCentreY, 5.0f);
  std::set<std::uint32_t> colours;
  int previous = 0x100;
  for (int x = from[0]; x <= to[0]; ++x) {
    const std::uint32_t c = CubeScreenshot::At({x, from[1]});
    colours.insert(c);
    EXPECT_LE(Channel(c, 0), previous) << x;
    previous = Channel(c, 0);
  }
  EXPECT_GT(colours.size(), 24u);
  EXPECT_EQ(At(-3.1f, 0.0f), kGrey) << "the ground beyond it";
}

// The level's dirt mark set, made by the scheduled-object archive and aged by the effects manager once a game
// frame, as the game runs them.
TEST_F(ImpactMarkPicture, TheLevelsDirtMarkStillShowsAfterNineSecondsOfGameFramesAndIsGoneAfterTen) {
  const int episode = gmMetaGame::GetEpisodeData()->GetEpisode();
  gmMetaGame::GetEpisodeData()->SetEpisode(1);
  gmEffectsManager::StartupForLevel();
  gmEffectsManager* effects = gmEffectsManager::GetInstance();
  effects->StartupPhaseTwo();
  gmDirtImpactAttachment* marks = gmScheduledObjectArchive_GetSingletonObject<gmDirtImpactAttachment>();
  ASSERT_NE(marks, nullptr);
  Lay(*marks);
  const int framesPerSecond = static_cast<int>(std::lround(1.0f / utLocalisation::GetTimeStep()));
  const struct {
    float seconds;
    bool shows;
  } cases[] = {{0.0f, true}, {5.0f, true}, {9.0f, true}, {9.5f, true}, {10.5f, false}};
  int frames = 0;
  int previous = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const int target = static_cast<int>(std::lround(c.seconds * static_cast<float>(framesPerSecond)));
    for (; frames < target; ++frames) effects->Update();
    Draw(*marks);
    const std::uint32_t middle = At(0.0f, 0.0f);
    if (c.shows) {
      EXPECT_LT(Channel(middle, 0), Channel(kGrey, 0)) << std::hex << middle;
      EXPECT_GT(Channel(middle, 0), previous) << "lighter as it fades";
      previous = Channel(middle, 0);
    } else {
      EXPECT_EQ(middle, kGrey);
    }
  }
  gmEffectsManager::ShutdownForLevel();
  EXPECT_EQ(gmScheduledObjectArchive::GetInstance(), nullptr) << "gone with the effects manager";
  gmMetaGame::GetEpisodeData()->SetEpisode(episode);
}

}  // namespace impactMarkPictureTest
