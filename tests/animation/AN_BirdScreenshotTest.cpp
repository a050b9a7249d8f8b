// The sample bird drawn on the console device as instanced actors: every bird draws the prototype's meshes
// with its own pose, so two birds started apart show their wings in different places on the screen.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneScreenshot.h"
#include "tests/support/TS_SerialiserReader.h"

#include <optional>

namespace {

// The device's geometry (0x2), through the whole tree (0x1).
constexpr unsigned int kBuildGeometry = 0x2 | 0x1;
// The bird's white boxes as the unlit scene draws them.
constexpr std::uint32_t kBirdGrey = 0x7F7F7F;

class BirdScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    m_library.emplace();
    SceneScreenshot::SetUp();
    AddCamera();
    anAnimationManager::Startup(500, 50, 50);
  }
  void TearDown() override {
    for (anAnimationActor* bird : birds) delete bird;
    birds.clear();
    m_bird.reset();
    anAnimationManager::Shutdown();
    SceneScreenshot::TearDown();
    m_library.reset();
  }

  // The bird of the sample disc, read from its binary scene stream and compiled for the device; false when
  // the source folder is unknown.
  bool LoadBird() {
    const ts::SampleFigure bird("Bird");
    if (!bird.Found()) return false;
    EXPECT_EQ(bird.error, "");
    ts::SerialiserReader s(bird.Write(true), true);
    m_bird.reset(gxSceneManager::LoadSceneNode(&*s));
    EXPECT_NE(m_bird, nullptr);
    if (m_bird) gxSceneOptimiser::OptimiseTree(m_bird.get(), kBuildGeometry);
    return m_bird != nullptr;
  }

  // A bird at `position` whose beat started `start` seconds ago.
  anAnimationActor* AddBird(const mlVector3D& position, float start) {
    anAnimationActor* bird = anAnimationManager::CreateActorInstance("AnimProto_Bird", "AnimSourceSet_Bird");
    EXPECT_NE(bird, nullptr);
    if (bird == nullptr) return nullptr;
    bird->SetPosition(position);
    bird->SetParent(scene.get(), gxSceneNode::kLastChild);
    anAnimationController* flap = bird->GetController(qorString("flap"));
    EXPECT_NE(flap, nullptr);
    if (flap) {
      flap->SetPlaying(true);
      flap->SetTime(start);
    }
    birds.push_back(bird);
    return bird;
  }

  // Where a joint of a bird lands on the screen.
  std::array<int, 2> JointOnScreen(const anAnimationActor& bird, const char* joint) const {
    const mlVector3D p = bird.GetWorldSpacePosition(bird.GetNodeData(qorString(joint)));
    return Screen(p.x, p.y, p.z);
  }

  std::vector<anAnimationActor*> birds;

 private:
  std::optional<ts::GraphicsLibrary> m_library;
  std::unique_ptr<gxSceneNode> m_bird;
};

TEST_F(BirdScreenshot, TwoBirdsStartedApartHoldTheirWingsApart) {
  if (!LoadBird()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  // The same frame of the beat a quarter beat apart: the first bird's wings pass level going up, the
  // second's are at the top.
  anAnimationActor* level = AddBird(mlVector3D(4.0f, -1.0f, 0.0f), 0.0f);
  anAnimationActor* raised = AddBird(mlVector3D(4.0f, 1.0f, 0.0f), 0.25f);
  ASSERT_TRUE(level && raised);
  anAnimationManager::Update(0.0f);
  RenderView();
  Save("animation-two-birds");

  // Each bird's body, and the left wing tip of each where it is.
  const std::array<int, 2> levelBody = JointOnScreen(*level, "Body");
  const std::array<int, 2> raisedBody = JointOnScreen(*raised, "Body");
  const std::array<int, 2> levelTip = JointOnScreen(*level, "LeftWingTip");
  const std::array<int, 2> raisedTip = JointOnScreen(*raised, "LeftWingTip");
  // The same place beside each body: where the level bird's tip is, and where the raised bird's tip is.
  const std::array<int, 2> levelTipBesideRaised = {raisedBody[0] + levelTip[0] - levelBody[0],
                                                   raisedBody[1] + levelTip[1] - levelBody[1]};
  const std::array<int, 2> raisedTipBesideLevel = {levelBody[0] + raisedTip[0] - raisedBody[0],
                                                   levelBody[1] + raisedTip[1] - raisedBody[1]};
  // Screen y grows downwards: the raised tip stands well higher above its body.
  EXPECT_GT((raisedBody[1] - raisedTip[1]) - (levelBody[1] - levelTip[1]), 10);
  for (const std::array<int, 2>& p : {levelBody, raisedBody, levelTip, raisedTip})
    EXPECT_EQ(At(p), kBirdGrey) << p[0] << "," << p[1];
  for (const std::array<int, 2>& p : {levelTipBesideRaised, raisedTipBesideLevel})
    EXPECT_EQ(At(p), kSceneScreenshotBackground) << p[0] << "," << p[1];
}

}  // namespace
