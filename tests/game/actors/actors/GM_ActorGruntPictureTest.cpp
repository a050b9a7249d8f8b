// A grunt of the disc (made through the animation manager and the model archive) standing idle before a fixed
// camera: its "IDLE" breathes, so that two pictures 30 game frames apart differ where its head and chest rise,
// and nowhere far from it; and where it hangs while initialised.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/enemies/soldiers/GM_ActorHeavyGrunt.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/lod/GM_ActorLODManager.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_SceneScreenshot.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The game's frame.
constexpr float kFrame = 1.0f / 60.0f;

// A light grunt's AI creature, with the given body.
class GruntCreature : public gmCreatureAI {
 public:
  explicit GruntCreature(gmActorBase& actor) : gmCreatureAI(nullptr, 0x400, "gmActorLightGrunt"), m_actor(actor) {
    // 3 ahead of the camera, its feet 1.2 below it, facing it.
    const float half = 0.5f * 3.14159265f;
    actor.Initialise(mlVector3D(3.0f, 0.0f, -1.2f), mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half)), this);
    SetActor(&actor);
  }
  ~GruntCreature() override {
    m_actor.Uninitialise();
    SetActor(nullptr);
  }

 private:
  gmActorBase& m_actor;
};

class GruntPicture : public SceneScreenshot {
 protected:
  void SetUp() override {
    m_library.emplace();
    SceneScreenshot::SetUp();
    AddCamera();
    // The grunt's model is drawn in the creatures' list 4: here it goes to the display's one list.
    display->SetDisplayList(4, gxSceneDisplay::GetDefaultDisplayList());
    anAnimationManager::Startup(500, 50, 50);
  }
  void TearDown() override {
    gmActorLightGrunt::StaticShutdown();
    if (m_node != nullptr) m_archive->ReleaseAndRemoveFromCache(*m_node);
    m_archive.reset();
    anAnimationManager::Shutdown();
    SceneScreenshot::TearDown();
    m_library.reset();
  }
  // The disc's grunt as the disc holds it (animation/GruntCreature.zip), loaded through the animation manager;
  // false without the source folder.
  bool LoadGrunt() {
    const ts::SampleFigure figure("GruntCreature");
    if (!figure.Found()) return false;
    EXPECT_EQ(figure.error, "");
    m_data.Write("animation/GruntCreature.zip", ts::ZipWriter().Add("GruntCreature.gbin", figure.Write(true)).Build());
    m_archive = std::make_unique<gmModelArchive>();
    m_node = gmAnimationManager::LoadFile("GruntCreature.zip", gmManagedNodeType_Creature);
    EXPECT_NE(m_node, nullptr);
    return m_node != nullptr;
  }
  // Frames of the game: the grunt's actor update (its mixer, its idle command).
  static void Advance(gmActorBase& actor, int frames) {
    for (int i = 0; i < frames; ++i) {
      anAnimationManager::Update(kFrame);
      actor.Update(kFrame);
    }
  }

  std::unique_ptr<gmModelArchive> m_archive;
  gxSceneNode* m_node = nullptr;

 private:
  std::optional<ts::GraphicsLibrary> m_library;
  tsTempDataRoot m_data;
};

TEST_F(GruntPicture, TwoPicturesThirtyFramesApartDifferWhereTheIdleGruntBreathes) {
  if (!LoadGrunt()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  gmActorLightGrunt::StaticStartup();
  gmActorLightGrunt actor;
  actor.Startup();
  ASSERT_NE(actor.GetMixer(), nullptr);
  GruntCreature grunt(actor);
  anAnimationActor* body = actor.GetAnimationActor();
  body->SetParent(scene.get(), gxSceneNode::kLastChild);
  ASSERT_TRUE(actor.GetMixer()->IsPlaying(gmActorGruntForm::Anim_Idle));

  // Chosen points of the picture: the head's top, just above it, the head's lower edge, the chest's top, a
  // foot, and the background far from the grunt.
  const std::array<int, 2> points[] = {{320, 158}, {320, 160}, {320, 184}, {320, 200}, {307, 335}, {100, 100}};
  const auto look = [this, &points] {
    std::vector<std::uint32_t> pixels;
    for (const std::array<int, 2>& p : points) pixels.push_back(At(p));
    return pixels;
  };
  Advance(actor, 1);
  RenderView();
  Save("actors-grunt-idle-first");
  const std::vector<std::uint32_t> first = look();
  Advance(actor, 30);
  RenderView();
  Save("actors-grunt-idle-second");
  const std::vector<std::uint32_t> second = look();
  // The unlit grunt draws grey over the display's background (0xBBGGRR). Half a breath later the head and the
  // chest have risen some 5 pixels; the feet stay where they stand.
  constexpr std::uint32_t grey = 0x7F7F7F;
  constexpr std::uint32_t back = kSceneScreenshotBackground;
  EXPECT_EQ(first, (std::vector<std::uint32_t>{back, back, grey, back, grey, back}));
  EXPECT_EQ(second, (std::vector<std::uint32_t>{grey, grey, back, grey, grey, back}));
  EXPECT_NEAR(actor.GetMixer()->GetTime(gmActorGruntForm::Anim_Idle), 31.0f * kFrame, 1e-4f);
  body->SetParent(nullptr, 0);
}

// With the creatures' level-of-detail manager up, an initialised grunt hangs under its switcher (not moved to
// the creature partition again), and leaves it when released.
TEST_F(GruntPicture, AnInitialisedGruntHangsUnderTheLevelOfDetailSwitcher) {
  if (!LoadGrunt()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  gmActorLODManager lod;
  gmActorLightGrunt::StaticStartup();
  gmActorLightGrunt actor;
  actor.Startup();
  ASSERT_NE(dynamic_cast<gmLODAnimationActor*>(actor.GetAnimationActor()), nullptr) << "made by the model archive";
  {
    GruntCreature grunt(actor);
    EXPECT_EQ(actor.GetAnimationActor()->GetParent(), lod.GetSwitcher());
    EXPECT_EQ(actor.GetActiveCommand(), actor.GetIdleCommand());
  }
  EXPECT_EQ(actor.GetAnimationActor()->GetParent(), nullptr);
  EXPECT_TRUE(actor.IsDead());
}

// Each soldier's body carries a gun of its own bolt type: the light soldier's "LaserLG", the medium's
// "LaserMG", the heavy's "LaserHG".
TEST_F(GruntPicture, TheLightMediumAndHeavySoldiersGunsFireTheirOwnBolts) {
  // With the disc's model when the source folder is there, on a bare node without it.
  LoadGrunt();
  gmActorLightGrunt::StaticStartup();
  gmActorMediumGrunt::StaticStartup();
  gmActorHeavyGrunt::StaticStartup();
  // The soldiers carry their guns as their main weapon.
  const auto gunType = [](auto& actor) {
    actor.Startup();
    GruntCreature soldier(actor);
    const gmActorWeapon* weapon = nullptr;
    if constexpr (std::is_same_v<std::decay_t<decltype(actor)>, gmActorLightGrunt> ||
                  std::is_same_v<std::decay_t<decltype(actor)>, gmActorMediumGrunt> ||
                  std::is_same_v<std::decay_t<decltype(actor)>, gmActorHeavyGrunt>)
      weapon = actor.GetMainWeapon();
    else
      weapon = actor.GetWeapon();
    return weapon != nullptr ? weapon->GetSetup()->weaponType : gmWeaponTypes::WeaponType_None;
  };
  gmActorLightGrunt light;
  gmActorMediumGrunt medium;
  gmActorHeavyGrunt heavy;
  EXPECT_EQ(gunType(light), gmWeaponTypes::WeaponType_LaserLG);
  EXPECT_EQ(gunType(medium), gmWeaponTypes::WeaponType_LaserMG);
  EXPECT_EQ(gunType(heavy), gmWeaponTypes::WeaponType_LaserHG);
  gmActorMediumGrunt::StaticShutdown();
  gmActorHeavyGrunt::StaticShutdown();
}

}  // namespace
