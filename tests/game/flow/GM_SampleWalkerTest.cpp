// The sample walker drawn on the console device as the sample view draws it: its embedded actor walks, the
// torch in its right hand releases particles that are drawn, and the walk scrolls the checker board on its
// head.
#include "game/flow/GM_SampleWalker.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/effects/GX_ParticleEmitterBase.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_SceneScreenshot.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_TextureImages.h"

#include <optional>

namespace {

// As the sample view compiles its scene: strips (0x20 with 0x2000) and the device's geometry (0x2), through
// the whole tree (0x1).
constexpr unsigned int kSampleOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;
// A frame of the test's walk: 14 of them reach 0.4375 s, 4 more 0.5625 s. At those two times the hips stand
// at the same height and the head is as transparent, but its texture has scrolled one checker square apart.
constexpr float kFrame = 1.0f / 32.0f;
constexpr int kFramesToFirstLook = 14;
constexpr int kFramesToSecondLook = 4;

class SampleWalkerScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    m_library.emplace();
    SceneScreenshot::SetUp();
    AddCamera();
    gxxEffectManager::Startup();
    gxxParticleEmitterBase::SetRandomSeed(0);
    anAnimationManager::Startup(500, 50, 50);
  }
  void TearDown() override {
    walker.reset();
    anAnimationManager::Shutdown();
    gxxEffectManager::Shutdown();
    // The textures go while the device that holds them is still there.
    m_textures.reset();
    SceneScreenshot::TearDown();
    m_library.reset();
  }

  // The walker and the disc's checker texture written where the file layer finds them, and the walker put
  // 2 units ahead of the camera, its feet a unit below it, walking towards -y with its torch towards the camera;
  // false when the source folder is unknown.
  bool AddWalker() {
    const ts::SampleFigure figure("Walker");
    if (!figure.Found()) return false;
    EXPECT_EQ(figure.error, "");
    m_data.Write("Anim/Walker.gbin", figure.Write(true));
    const std::vector<tlNamedImage> images = tlSampleImages();
    for (const tlSampleTexture& texture : tlSampleTextures()) {
      if (texture.name != "checker_02") continue;
      const std::vector<std::uint8_t> bytes =
          tlWriteQtf(tlEncodeQtf(images[texture.image].image, texture.options), texture.options.byteReversed);
      m_data.Write("Textures/checker_02.qtf", std::string(bytes.begin(), bytes.end()));
    }
    m_textures.emplace();
    walker.emplace(*scene, kSampleOptimisations, mlVector3D(2.0f, 0.0f, -1.0f), -90.0f, 1.0f);
    EXPECT_NE(walker->GetActor(), nullptr);
    return walker->GetActor() != nullptr;
  }

  // Frames of the game loop: the actors, then the effects.
  static void Advance(int frames) {
    for (int i = 0; i < frames; ++i) {
      anAnimationManager::Update(kFrame);
      gxxEffectManager::Update(kFrame);
    }
  }

  const anAnimationActor& Actor() const { return *walker->GetActor(); }
  gxxParticleEmitterBase* Torch() const {
    auto* group = dynamic_cast<gxxEffectGroup*>(Actor().GetNodeData(qorString("Torch"))->sceneNode);
    EXPECT_NE(group, nullptr);
    return group != nullptr ? dynamic_cast<gxxParticleEmitterBase*>(group->GetEffect(0)) : nullptr;
  }
  std::array<int, 2> JointOnScreen(const char* joint) const {
    const mlVector3D p = Actor().GetWorldSpacePosition(Actor().GetNodeData(qorString(joint)));
    return Screen(p.x, p.y, p.z);
  }

  std::optional<gmSampleWalker> walker;

 private:
  std::optional<ts::GraphicsLibrary> m_library;
  tsTempDataRoot m_data;
  std::optional<gxTextureArchiveSimple> m_textures;
};

TEST_F(SampleWalkerScreenshot, TheTorchReleasesParticlesThatAreDrawn) {
  if (!AddWalker()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  Advance(kFramesToFirstLook);
  gxxParticleEmitterBase* torch = Torch();
  ASSERT_NE(torch, nullptr);
  // The particle released last, still at the hand, and the one before it.
  const int count = torch->GetParticleCount();
  const int cursor = torch->GetReleaseCursor();
  std::vector<std::array<int, 2>> pixels;
  for (const int back : {1, 2}) {
    const gxxParticleEmitterBase::ParticleBase& p = torch->GetParticles()[(cursor - back + count) % count];
    ASSERT_LT(p.age, 0.1f);
    pixels.push_back(Screen(p.position.x, p.position.y, p.position.z));
  }
  RenderView();
  Save("shell-sample-walker-torch");
  std::vector<std::uint32_t> lit;
  for (const std::array<int, 2>& p : pixels) lit.push_back(At(p));

  // The same frame without particles: what the flames were added to.
  torch->Reset();
  RenderView();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t under = At(pixels[i]);
    SCOPED_TRACE(testing::Message() << pixels[i][0] << "," << pixels[i][1]);
    EXPECT_NE(lit[i], under);
    // Added orange: red rises most, blue least (0xBBGGRR).
    const int red = static_cast<int>(lit[i] & 0xFF) - static_cast<int>(under & 0xFF);
    const int green = static_cast<int>(lit[i] >> 8 & 0xFF) - static_cast<int>(under >> 8 & 0xFF);
    const int blue = static_cast<int>(lit[i] >> 16 & 0xFF) - static_cast<int>(under >> 16 & 0xFF);
    EXPECT_GT(red, 0);
    EXPECT_GE(red, green);
    EXPECT_GT(green, blue);
  }
  // Orange and yellow, young and bright, added to what lies behind (0xBBGGRR).
  EXPECT_EQ(lit, (std::vector<std::uint32_t>{0x6EE4FF, 0xAAFFFF}));
}

TEST_F(SampleWalkerScreenshot, TheHeadsCheckerScrollsAlongTheWalk) {
  if (!AddWalker()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  Advance(kFramesToFirstLook);
  const std::array<int, 2> head = JointOnScreen("Head");
  // Two squares side by side in the head's upper half, above the right arm that swings before its lower half.
  const auto squares = [this, &head] {
    return std::vector<std::uint32_t>{At({head[0] - 8, head[1] - 12}), At({head[0] + 8, head[1] - 12})};
  };
  RenderView();
  Save("shell-sample-walker-head-first");
  const std::vector<std::uint32_t> first = squares();

  Advance(kFramesToSecondLook);
  // The head has not moved, and is as transparent: only its texture has.
  EXPECT_EQ(JointOnScreen("Head"), head);
  RenderView();
  Save("shell-sample-walker-head-second");
  const std::vector<std::uint32_t> second = squares();
  // The light and the dark square of the board, half seen through, have changed places.
  // The board's dark and light squares (0x203048 and 0xE8E0C8) at the half the unlit white surface gives.
  EXPECT_EQ(first, (std::vector<std::uint32_t>{0x241810, 0x647074}));
  EXPECT_EQ(second, (std::vector<std::uint32_t>{first[1], first[0]}));
}

}  // namespace
