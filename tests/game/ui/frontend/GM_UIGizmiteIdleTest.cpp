// The console's companion models with the "IDLE" the sample disc gives them (data/Anim/UIModels/*.figure,
// written as the figure generator writes them): the console starts each one, restarts it whenever its model
// comes onto the plinth, and the studio light comes up with it.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIGizmiteLightSetupBehaviour.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kGizmiteIdleSeconds = 2.0f;

bool GizmiteIdleSameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}

// The twelve companions loaded from their sample figures, each with an actor playing its own set, lent to a
// room made in memory; the console started on that room.
class ConsoleIdle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ts::SampleFigure("UIModels/Armor").Found()) GTEST_SKIP() << "no source folder";
    anAnimationManager::Startup(500, 50, 50);
    m_started = true;
    room = std::make_unique<ts::FrontEndRoom>(device);
    for (int g = 0; g < gmUIGizmiteEffects::c_modelCount; ++g) {
      const std::string name = gmUIGizmiteEffects::GetModelName(g);
      const ts::SampleFigure figure("UIModels/" + name);
      ASSERT_EQ(figure.error, "") << name;
      std::string file = "MODELS/" + name + ".GBIN";
      for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      root.Write(file, figure.WriteWithoutMeshes(true));
      scenes.emplace_back(gxSceneManager::LoadSceneNode(("Models/" + name).c_str(), gxSceneFileFormat_Binary));
      ASSERT_NE(scenes.back(), nullptr) << name;
      auto* prototype = dynamic_cast<anAnimationPrototype*>(
          scenes.back()->FindNode(("AnimProto_" + name).c_str(), &GizmiteIdleSameName));
      ASSERT_NE(prototype, nullptr) << name;
      prototype->RebuildNeutralData(false);
      actors.push_back(std::make_unique<anAnimationActor>(prototype, false));
      anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(("AnimSourceSet_" + name).c_str()));
      ASSERT_NE(set, nullptr) << name;
      actors.back()->RegisterAnimation(set);
      idle.push_back(actors.back()->GetController(qorString("IDLE")));
      ASSERT_NE(idle.back(), nullptr) << name;
      room->SetAnimController(name, "IDLE", idle.back());
    }
    console = std::make_unique<gmUIGizmiteEffects>();
    console->StartUp();
  }
  void TearDown() override {
    console.reset();
    room.reset();
    actors.clear();
    scenes.clear();
    if (m_started) anAnimationManager::Shutdown();
  }
  // Front-end frames: the models' animations advance, then the console.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += ts::kFrontEndFrame) {
      for (auto& actor : actors) actor->UpdateAnimation(ts::kFrontEndFrame);
      console->Update(ts::kFrontEndFrame);
    }
  }
  static float Light() { return gmUIGizmiteLightSetupBehaviour::s_LightFactor; }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gmTextureArchive archive;
  tsTempDataRoot root;
  bool m_started = false;
  std::vector<std::unique_ptr<gxSceneNode>> scenes;
  std::vector<std::unique_ptr<anAnimationActor>> actors;
  std::vector<anAnimationController*> idle;
  std::unique_ptr<ts::FrontEndRoom> room;
  std::unique_ptr<gmUIGizmiteEffects> console;
};

TEST_F(ConsoleIdle, StartUpPlaysEveryIdleFromItsStartHeldAtItsEnd) {
  for (int g = 0; g < gmUIGizmiteEffects::c_modelCount; ++g) {
    EXPECT_EQ(console->m_IdleControllers[g], idle[g]) << g;
    EXPECT_NEAR(idle[g]->GetLength(), kGizmiteIdleSeconds, 1e-4f) << g;
    EXPECT_TRUE(idle[g]->IsPlaying()) << g;
    EXPECT_EQ(idle[g]->GetPlaybackType(), anAnimationPlaybackType_Hold) << g;
    EXPECT_EQ(idle[g]->GetTime(), 0.0f) << g;
  }
  // The idle turns the body: its place under the prototype changes while the idle plays.
  Run(0.5f);
  gxSceneNode* body = actors[0]->FindNode("Armor_Body", &GizmiteIdleSameName);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->GetLocalToParentTransform(), nullptr);
  const mlQuaternion quarter = body->GetLocalToParentTransform()->GetRotation();
  Run(0.5f);
  const mlQuaternion half = body->GetLocalToParentTransform()->GetRotation();
  EXPECT_GT(std::abs(quarter.z - half.z), 0.05f) << "the body turns back towards its heading";
}

TEST_F(ConsoleIdle, ComingOntoThePlinthRestartsTheIdleAndTheLightRisesWithIt) {
  // Models one after the other, from each way: a fresh one, one whose idle has ended, one shown again at once.
  struct Case {
    int icon;
    float before;  // seconds run before the model comes on
  } cases[] = {{0, 0.0f}, {5, 2.5f}, {11, 0.3f}, {11, 0.0f}, {7, 1.2f}};
  for (const Case& c : cases) {
    Run(c.before);
    console->SetModelState(c.icon, 0, 0);
    EXPECT_EQ(Light(), 0.0f) << c.icon;
    EXPECT_EQ(idle[c.icon]->GetTime(), 0.0f) << c.icon;
    EXPECT_TRUE(idle[c.icon]->IsPlaying()) << c.icon;
    Run(1.0f);
    EXPECT_NEAR(Light(), 0.5f, 0.02f) << c.icon;
    float last = Light();
    for (int frame = 0; frame < 45; ++frame) {
      Run(ts::kFrontEndFrame);
      EXPECT_GE(Light(), last) << c.icon << " frame " << frame;
      last = Light();
    }
    EXPECT_EQ(Light(), 1.0f) << c.icon << ": the idle holds its end and the light stays up";
    EXPECT_TRUE(idle[c.icon]->IsPlaying()) << c.icon;
  }
  // Hiding every model leaves the light where it was.
  console->SetModelState(-1, 0, 0);
  Run(0.5f);
  EXPECT_EQ(Light(), 1.0f);
}

TEST_F(ConsoleIdle, WithTwoModelsShownTheLightFollowsTheLaterInIconOrder) {
  Run(1.7f);
  console->SetModelState(3, 0, 0);
  // Shown by their flags alone: one after model 3 whose idle has ended, one before it.
  gmUIRoomModelAccess::SetShown(*console->m_ModelNodes[9], true);
  Run(0.5f);
  EXPECT_EQ(Light(), 1.0f) << "model 9's idle is held at its end";
  gmUIRoomModelAccess::SetShown(*console->m_ModelNodes[9], false);
  gmUIRoomModelAccess::SetShown(*console->m_ModelNodes[1], true);
  Run(ts::kFrontEndFrame);
  EXPECT_NEAR(Light(), idle[3]->GetTime() / kGizmiteIdleSeconds, 1e-5f);
  EXPECT_LT(Light(), 0.35f);
}

}  // namespace
