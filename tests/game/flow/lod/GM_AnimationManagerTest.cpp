// The game's animation manager: where a path's file is looked for and in which partition, what an action does to
// an actor's controllers, actors that cannot be made, the level's files through its "AnimConfig" from start-up to
// shutdown; and the walker as player 0's creature makes it (loaded from "animation/", a copied actor of its
// prototype walking) drawn on the console device: the torch in its right hand releases particles that are drawn,
// and the walk scrolls the checker board on its head.
#include "game/flow/lod/GM_AnimationManager.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/lod/GM_ActorLODManager.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/effects/GX_ParticleEmitterBase.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_AnimationLevel.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_SceneScreenshot.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_TextScene.h"
#include "tests/support/TS_ZipWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A frame of the test's walk: 14 of them reach 0.4375 s, 4 more 0.5625 s. At those two times the hips stand
// at the same height and the head is as transparent, but its texture has scrolled one checker square apart.
constexpr float kFrame = 1.0f / 32.0f;
constexpr int kFramesToFirstLook = 14;
constexpr int kFramesToSecondLook = 4;

class WalkerActorScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    m_library.emplace();
    SceneScreenshot::SetUp();
    AddCamera();
    // The walker's model is drawn in list 4 and its torch in list 21: here both go to the display's one list.
    for (const int index : {4, 21}) display->SetDisplayList(index, gxSceneDisplay::GetDefaultDisplayList());
    gxxEffectManager::Startup();
    gxxParticleEmitterBase::SetRandomSeed(0);
    anAnimationManager::Startup(500, 50, 50);
  }
  void TearDown() override {
    if (m_actor != nullptr) {
      m_actor->SetParent(nullptr, 0);
      gmAnimationManager::DestroyActor(m_actor);
    }
    if (m_node != nullptr) m_archive->ReleaseAndRemoveFromCache(*m_node);
    m_archive.reset();
    // The groups let their captures go while the textures are there.
    m_tree.reset();
    delete m_treeRoot.release();
    anAnimationManager::Shutdown();
    gxxEffectManager::Shutdown();
    // The textures go while the device that holds them is still there.
    m_textures.reset();
    SceneScreenshot::TearDown();
    m_library.reset();
  }

  // The walker and the disc's checker texture written where the file layer finds them, the walker as the disc
  // holds it (animation/Walker.zip) loaded by the name alone and its actor made as player 0's creature makes it,
  // put 2 units ahead of the camera, its feet a unit below it, walking towards -y with its torch towards the
  // camera; false when the source folder is unknown.
  bool AddWalker() {
    const ts::SampleFigure figure("Walker");
    if (!figure.Found()) return false;
    EXPECT_EQ(figure.error, "");
    m_data.Write("animation/Walker.zip", ts::ZipWriter().Add("Walker.gbin", figure.Write(true)).Build());
    const std::vector<tlNamedImage> images = tlSampleImages();
    for (const tlSampleTexture& texture : tlSampleTextures()) {
      if (texture.name != "checker_02") continue;
      const std::vector<std::uint8_t> bytes =
          tlWriteQtf(tlEncodeQtf(images[texture.image].image, texture.options), texture.options.byteReversed);
      m_data.Write("Textures/checker_02.qtf", std::string(bytes.begin(), bytes.end()));
    }
    m_textures.emplace();
    m_archive = std::make_unique<gmModelArchive>();
    m_node = gmAnimationManager::LoadFile("Walker.zip", gmManagedNodeType_Creature);
    EXPECT_NE(m_node, nullptr);
    if (m_node == nullptr) return false;
    m_actor = gmAnimationManager::CreateActor("AnimProto_Walker", 0, false);
    gmAnimationManager::ApplySourceSet(m_actor, "WalkerMoves");
    anAnimationController* walk = m_actor->GetController(qorString("walk"));
    EXPECT_NE(walk, nullptr);
    if (walk != nullptr) walk->SetPlaying(true);
    const float half = 0.5f * -90.0f * 3.14159265f / 180.0f;
    m_actor->SetParent(scene.get(), gxSceneNode::kLastChild);
    m_actor->SetPosition(mlVector3D(2.0f, 0.0f, -1.0f));
    m_actor->SetOrientation(mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half)));
    return walk != nullptr;
  }

  // Frames of the game loop: the actors, then the effects.
  static void Advance(int frames) {
    for (int i = 0; i < frames; ++i) {
      anAnimationManager::Update(kFrame);
      gxxEffectManager::Update(kFrame);
    }
  }

  const anAnimationActor& Actor() const { return *m_actor; }
  gxxParticleEmitterBase* Torch() const {
    auto* group = dynamic_cast<gxxEffectGroup*>(Actor().GetNodeData(qorString("Torch"))->sceneNode);
    EXPECT_NE(group, nullptr);
    return group != nullptr ? dynamic_cast<gxxParticleEmitterBase*>(group->GetEffect(0)) : nullptr;
  }
  std::array<int, 2> JointOnScreen(const char* joint) const {
    const mlVector3D p = Actor().GetWorldSpacePosition(Actor().GetNodeData(qorString(joint)));
    return Screen(p.x, p.y, p.z);
  }

  // The game's partitions and their texture groups, for the walker to join as a managed creature model.
  void AddSceneTree() {
    m_treeRoot = std::make_unique<gxSceneNode>();
    m_tree = std::make_unique<gmSceneTreeManager>(*m_treeRoot, true, false);
  }

  std::unique_ptr<gmModelArchive> m_archive;
  gxSceneNode* m_node = nullptr;
  anAnimationActor* m_actor = nullptr;
  std::unique_ptr<gxSceneNode> m_treeRoot;
  std::unique_ptr<gmSceneTreeManager> m_tree;

 private:
  std::optional<ts::GraphicsLibrary> m_library;
  tsTempDataRoot m_data;
  std::optional<gxTextureArchiveSimple> m_textures;
};

TEST_F(WalkerActorScreenshot, TheTorchReleasesParticlesThatAreDrawn) {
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
    EXPECT_GE(green, blue);
  }
  // Orange and yellow, young and bright, added to what lies behind (0xBBGGRR); the torch's group draws without
  // depth writes, so the flames crowding at the hand (quads stretched along their motion) all add up, nearly to
  // white at the newest.
  EXPECT_EQ(lit, (std::vector<std::uint32_t>{0xBBFFFF, 0xFBFFFF}));
}

void CollectMeshes(gxSceneNode& node, std::vector<gxMeshSurface*>& meshes) {
  if (auto* mesh = dynamic_cast<gxMeshSurface*>(&node)) meshes.push_back(mesh);
  for (gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child))
    CollectMeshes(*child, meshes);
}

// Elements of the meshes that carry a compiled render-state block.
int CompiledElements(const std::vector<gxMeshSurface*>& meshes) {
  int compiled = 0;
  for (gxMeshSurface* mesh : meshes)
    for (int i = 0; i < mesh->GetElementCount(); ++i)
      compiled += mesh->GetElement(i).GetCurrentRenderStateBlock() != nullptr;
  return compiled;
}

// The walker as the level loads it, a managed creature model: its checker joins the creature group, and its
// blocks compile only once that group is captured; a second resolve leaves the capture as it was.
TEST_F(WalkerActorScreenshot, TheWalkersBlocksCompileOnceTheCreatureGroupIsResolved) {
  AddSceneTree();
  if (!AddWalker()) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  std::vector<gxMeshSurface*> meshes;
  CollectMeshes(*m_node, meshes);
  ASSERT_FALSE(meshes.empty());
  int elements = 0;
  for (gxMeshSurface* mesh : meshes) elements += mesh->GetElementCount();
  gxTextureGroup* group = m_tree->GetTextureGroup(gmManagedNodeType_Creature);
  ASSERT_NE(group, nullptr);
  EXPECT_GE(group->GetTextureCount(), 1) << "the head's checker";

  EXPECT_EQ(m_archive->CompileManagedStateBlocks(gmManagedNodeType_Creature), 0);
  EXPECT_EQ(CompiledElements(meshes), 0) << "nothing compiles against a group not captured";

  m_archive->ResolveManagedTextureGroup(gmManagedNodeType_Creature);
  ASSERT_TRUE(m_tree->IsTextureGroupResolved(gmManagedNodeType_Creature));
  const gxTextureGroupCapture* capture = group->GetCapture();
  ASSERT_NE(capture, nullptr);
  m_archive->ResolveManagedTextureGroup(gmManagedNodeType_Creature);
  EXPECT_EQ(group->GetCapture(), capture);
  EXPECT_FALSE(m_tree->IsTextureGroupResolved(gmManagedNodeType_Boss0)) << "one type at a time";

  EXPECT_EQ(m_archive->CompileManagedStateBlocks(gmManagedNodeType_Creature), 1);
  EXPECT_EQ(CompiledElements(meshes), elements);
}

TEST_F(WalkerActorScreenshot, TheHeadsCheckerScrollsAlongTheWalk) {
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

struct SplitCase {
  const char* path;
  const char* directory;
  const char* fileName;
};

TEST(AnimationManager, APathSplitsAtItsLastBackslashElseItsLastSlash) {
  const SplitCase cases[] = {
      {"Bosses\\Devourax/Spinners.zip", "Bosses\\", "Devourax/Spinners.zip"},
      {"a/b\\c/d.zip", "a/b\\", "c/d.zip"},
      {"a\\b\\c.zip", "a\\b\\", "c.zip"},
      {"morphons/game/Valcor.zip", "morphons/game/", "Valcor.zip"},
      {"/Miscellaneous/Warp_Anim.zip", "/Miscellaneous/", "Warp_Anim.zip"},
      {"Walker.zip", "", "Walker.zip"},
      {"", "", ""},
      {"trailing/", "trailing/", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    std::string directory = "old";
    std::string fileName = "old";
    gmAnimationManager::SplitPath(c.path, directory, fileName);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(fileName, c.fileName);
  }
}

TEST(AnimationManager, TheExtensionChoosesTheFileTypeAndThePartitionTheTextures) {
  struct Case {
    const char* fileName;
    gmManagedNodeType type;
    bool loads;
    const char* model;
    int fileType, displayList, textureClass;
  };
  const Case cases[] = {
      {"Walker.zip", gmManagedNodeType_Creature, true, "Walker", 3, 4, 7},
      {"Walker.gbin", gmManagedNodeType_Boss1, true, "Walker", 1, 4, 7},
      {"Walker.gtxt", gmManagedNodeType_Translucent, true, "Walker", 2, 4, 7},
      {"two.dots.zip", gmManagedNodeType_Creature, true, "two.dots", 3, 4, 7},
      {"Medal.zip", gmManagedNodeType_Pickup, true, "Medal", 3, 14, 10},
      {"Gizmite.zip", gmManagedNodeType_GizmitePickup, true, "Gizmite", 3, 10, 11},
      {"Step.wav", gmManagedNodeType_Creature, false, "", 0, 0, 0},
      {"Walker", gmManagedNodeType_Creature, false, "", 0, 0, 0},
      {"Walker.", gmManagedNodeType_Creature, false, "", 0, 0, 0},
      // Only the first 10 characters of an extension are looked at: none of these is one the manager loads.
      {"Walker.zipzipzipzipzipzip", gmManagedNodeType_Creature, false, "", 0, 0, 0},
      {"Walker.gbingbingbin", gmManagedNodeType_Creature, false, "", 0, 0, 0},
      {"Walker.gtxt\0xx", gmManagedNodeType_Creature, true, "Walker", 2, 4, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    gmModelDescription description;
    int textureClass = -1;
    ASSERT_EQ(
        gmAnimationManager::DescribeAnimationDataFile("animation/x/", c.fileName, c.type, description, textureClass),
        c.loads);
    if (!c.loads) continue;
    EXPECT_EQ(description.name, c.model);
    EXPECT_EQ(description.directory, "animation/x/");
    EXPECT_EQ(description.flags, 0x694);
    EXPECT_EQ(description.nodeType, c.type);
    EXPECT_EQ(description.fileType, c.fileType);
    EXPECT_EQ(description.lightingDomain, 2);
    EXPECT_EQ(description.displayList, c.displayList);
    EXPECT_EQ(textureClass, c.textureClass);
  }
  // A file it does not load reaches no archive.
  EXPECT_EQ(
      gmAnimationManager::SerialiseAnimationDataFile("animation/", "Walker.zipzipzipzip", gmManagedNodeType_Creature),
      nullptr);
}

TEST(AnimationManager, TheLevelsDevouraxFilesGoToTheBossPartitions) {
  const std::pair<const char*, gmManagedNodeType> cases[] = {
      {"DEVOURAXTHROAT_Neck.zip", gmManagedNodeType_Boss1},
      {"devouraxthroat.zip", gmManagedNodeType_Boss1},
      {"DevouraxChamberWalls.zip", gmManagedNodeType_Boss2},
      {"devouraxIris.zip", gmManagedNodeType_Boss0},
      {"DEVOURAX.zip", gmManagedNodeType_Boss0},
      {"devouraxthroa.zip", gmManagedNodeType_Boss0},
      {"devoura.zip", gmManagedNodeType_Creature},
      {"Walker.zip", gmManagedNodeType_Creature},
      {"bosses/devouraxthroat.zip", gmManagedNodeType_Creature},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(gmAnimationManager::LevelFileType(name), type);
  }
}

// The graphics library, the animation library and a model archive over a fresh data root, with the sample meta
// game for the level's directory; the sample walker's prototype and moves with plain nodes for its meshes.
class AnimationManagerLevel : public ts::AnimationLevelTest {
 protected:
  // The level's "AnimConfig" naming `files` for the level as it stands.
  void WriteLevelFiles(const std::vector<std::string>& files, const std::vector<std::string>& actors = {}) const {
    std::string list;
    for (const std::string& file : files) list += "\t\t\t" + file + "\n";
    std::string actorList;
    for (const std::string& actor : actors) actorList += "\t\t\t" + actor + "\n";
    const std::string sets = "\t\t~ZipNames\n\t\t{\n" + list + "\t\t}\n\t\t~ActorPool\n\t\t{\n" + actorList + "\t\t}\n";
    root.Write(directory + "AnimConfig.gtxt", "~AnimConfig\n{\n\t3\n\t~Level_Not_Complete\n\t{\n" + sets +
                                                  "\t}\n\t~Level_Complete\n\t{\n" + sets + "\t}\n}\n");
  }
  bool WriteWalker(const std::string& name) const {
    const ts::SampleFigure figure("Walker");
    if (!figure.Found()) return false;
    root.Write(name, figure.WriteWithoutMeshes(true));
    return true;
  }
  // A small scene of plain nodes.
  void WriteScene(const std::string& name) const {
    gxSceneNode top;
    top.SetName("Top");
    ts::AddNode(&top, "A");
    root.Write(name, ts::TextScene(top));
  }
  std::vector<std::pair<std::string, gmManagedNodeType>> Cached() const {
    std::vector<std::pair<std::string, gmManagedNodeType>> cached;
    for (const gmModelArchive::Model& model : archive->GetCache())
      cached.emplace_back(std::string(model.description.directory.c_str()) + model.description.name.c_str(),
                          model.description.nodeType);
    return cached;
  }
};

TEST_F(AnimationManagerLevel, TheLevelsFilesLoadFromAnimationInTheirPartitionsAndGoAtShutdown) {
  WriteLevelFiles({"DEVOURAXTHROAT_Neck.gtxt", "devouraxHead.gtxt", "Culvrin.gtxt", "Missing.zip", "Step.wav",
                   "deeper/Cog.gtxt", "left\\Gear.gtxt"});
  for (const char* name : {"DEVOURAXTHROAT_Neck", "devouraxHead", "Culvrin", "deeper/Cog", "left/Gear"})
    WriteScene(std::string("animation/") + name + ".gtxt");
  gmAnimationManager::Startup(nullptr);
  ASSERT_TRUE(gmAnimationManager::IsStarted());
  EXPECT_TRUE(gmAnimLevelData::IsStarted());
  // In the list's order (the data keeps it sorted); what did not load is left out; nothing of the player's or the
  // common files is on this disc.
  const std::vector<std::pair<std::string, gmManagedNodeType>> expected = {
      {"animation/Culvrin", gmManagedNodeType_Creature},
      {"animation/DEVOURAXTHROAT_Neck", gmManagedNodeType_Boss1},
      {"animation/deeper/Cog", gmManagedNodeType_Creature},
      {"animation/devouraxHead", gmManagedNodeType_Boss0},
      // Split at the backslash: the directory keeps it.
      {"animation/left\\Gear", gmManagedNodeType_Creature},
  };
  EXPECT_EQ(Cached(), expected);
  EXPECT_EQ(gmAnimationManager::GetLevelAnimationNodes().size(), expected.size());
  EXPECT_TRUE(gmAnimationManager::GetPlayerAnimationNodes().empty());
  // A second start-up does nothing.
  gmAnimationManager::Startup(nullptr);
  EXPECT_EQ(Cached().size(), expected.size());

  gmAnimationManager::Shutdown();
  EXPECT_FALSE(gmAnimationManager::IsStarted());
  EXPECT_FALSE(gmAnimLevelData::IsStarted());
  EXPECT_TRUE(archive->GetCache().empty());
  EXPECT_TRUE(gmAnimationManager::GetLevelAnimationNodes().empty());
  gmAnimationManager::Shutdown();
}

TEST_F(AnimationManagerLevel, SuspendLetsTheFilesGoAndResumeBringsThemBackAsCreatures) {
  WriteLevelFiles({"devouraxHead.gtxt", "Culvrin.gtxt"});
  WriteScene("animation/devouraxHead.gtxt");
  WriteScene("animation/Culvrin.gtxt");
  gmAnimationManager::Startup(nullptr);
  ASSERT_EQ(Cached().size(), 2u);
  gmAnimationManager::Suspend();
  EXPECT_TRUE(archive->GetCache().empty());
  EXPECT_TRUE(gmAnimationManager::GetLevelAnimationNodes().empty());
  gmAnimationManager::Resume();
  const std::vector<std::pair<std::string, gmManagedNodeType>> expected = {
      {"animation/Culvrin", gmManagedNodeType_Creature},
      {"animation/devouraxHead", gmManagedNodeType_Creature},
  };
  EXPECT_EQ(Cached(), expected);
}

TEST_F(AnimationManagerLevel, ItMakesTheLevelsActorPoolsRebuildsThemAfterASuspendAndDestroysThemAtShutdown) {
  WriteLevelFiles({"Culvrin.gtxt"}, {"gmActorLightGrunt"});
  WriteScene("animation/Culvrin.gtxt");
  ASSERT_FALSE(gmActorPoolManager::IsStarted());
  gmAnimationManager::Startup(nullptr);
  ASSERT_TRUE(gmActorPoolManager::IsStarted());
  gmActorPoolBase* pool = gmActorPoolManager::GetPool("gmActorLightGrunt");
  ASSERT_NE(pool, nullptr) << "the level's actor list names the pools";
  ASSERT_GT(pool->GetSize(), 0);
  EXPECT_NE(pool->GetItem(0).actor, nullptr) << "the permanent grunt is built at start-up";
  EXPECT_NE(gmActorPoolManager::GetSuspendedPool(), nullptr);

  gmAnimationManager::Suspend();
  EXPECT_EQ(pool->GetItem(0).actor, nullptr) << "the actors go with their models";
  gmAnimationManager::Resume();
  EXPECT_NE(pool->GetItem(0).actor, nullptr) << "built again over the reloaded models";

  gmAnimationManager::Shutdown();
  EXPECT_FALSE(gmActorPoolManager::IsStarted());
}

TEST_F(AnimationManagerLevel, ItMakesTheCreaturesLevelOfDetailManagerForTheLevelButNotForTheHub) {
  WriteLevelFiles({"Culvrin.gtxt"}, {"gmActorLightGrunt"});
  WriteScene("animation/Culvrin.gtxt");
  ASSERT_EQ(gmActorLODManager::s_instance, nullptr);
  gmAnimationManager::Startup(nullptr);
  ASSERT_NE(gmActorLODManager::s_instance, nullptr);
  EXPECT_NE(gmActorLODManager::s_instance->GetSwitcher(), nullptr);
  gmAnimationManager::Suspend();
  EXPECT_EQ(gmActorLODManager::s_instance, nullptr) << "gone with the pools' actors";
  gmAnimationManager::Resume();
  EXPECT_NE(gmActorLODManager::s_instance, nullptr);
  gmAnimationManager::Shutdown();
  EXPECT_EQ(gmActorLODManager::s_instance, nullptr);
  // One made by someone else is left to its maker.
  gmActorLODManager own;
  gmAnimationManager::Startup(nullptr);
  EXPECT_EQ(gmActorLODManager::s_instance, &own);
  gmAnimationManager::Shutdown();
  EXPECT_EQ(gmActorLODManager::s_instance, &own);
}

TEST_F(AnimationManagerLevel, ItLeavesAPoolManagerItDidNotMake) {
  WriteLevelFiles({});
  gmActorPoolManager::Startup();
  gmActorPoolManager* pools = gmActorPoolManager::GetInstance();
  gmAnimationManager::Startup(nullptr);
  EXPECT_EQ(gmActorPoolManager::GetInstance(), pools);
  gmAnimationManager::Shutdown();
  EXPECT_EQ(gmActorPoolManager::GetInstance(), pools);
  gmActorPoolManager::Shutdown();
}

TEST_F(AnimationManagerLevel, ActionsReachEveryControllerButPausedOnesExceptPauseAndPlay) {
  WriteLevelFiles({"Walker.zip"});
  if (!WriteWalker("animation/Walker.gbin")) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  gmAnimationManager::Startup(nullptr);
  // A ".zip" name loads the loose file when there is no archive of that name.
  ASSERT_EQ(gmAnimationManager::GetLevelAnimationNodes().size(), 1u);
  anAnimationActor* actor = gmAnimationManager::CreateActor("AnimProto_Walker", 0, false);
  ASSERT_NE(actor, nullptr);
  EXPECT_FALSE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Time, 0.5f))
      << "no controllers yet";
  EXPECT_FALSE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Pause, true));
  EXPECT_FALSE(gmAnimationManager::ApplyActionToAllControllers(nullptr, gmControllerAction_Pause, true));
  gmAnimationManager::ApplySourceSet(actor, "WalkerMoves");
  ASSERT_GE(actor->GetControllerCount(), 2);
  const int count = actor->GetControllerCount();
  anAnimationController* held = actor->GetController(1);

  struct FloatCase {
    gmControllerAction action;
    float value;
    float (*read)(const anAnimationController&);
  };
  const FloatCase floats[] = {
      {gmControllerAction_Time, 0.25f, [](const anAnimationController& c) { return c.GetTime(); }},
      {gmControllerAction_Weight, 0.5f, [](const anAnimationController& c) { return c.GetWeight(); }},
      {gmControllerAction_Speed, 2.0f, [](const anAnimationController& c) { return c.GetSpeed(); }},
      {gmControllerAction_Priority, 0.75f, [](const anAnimationController& c) { return c.GetPriority(); }},
  };
  for (const FloatCase& c : floats) {
    SCOPED_TRACE(static_cast<int>(c.action));
    held->SetPaused(true);
    const float before = c.read(*held);
    ASSERT_NE(before, c.value);
    EXPECT_TRUE(gmAnimationManager::ApplyActionToAllControllers(actor, c.action, c.value));
    for (int i = 0; i < count; ++i) {
      const anAnimationController& controller = *actor->GetController(i);
      EXPECT_FLOAT_EQ(c.read(controller), i == 1 ? before : c.value) << "controller " << i;
    }
    // The bool overload does not take it, nor the float overload a bool action.
    EXPECT_FALSE(gmAnimationManager::ApplyActionToAllControllers(actor, c.action, true));
  }
  EXPECT_FALSE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Pause, 1.0f));
  EXPECT_FALSE(gmAnimationManager::ApplyActionToAllControllers(actor, static_cast<gmControllerAction>(7), 1.0f));

  // Backwards skips the paused one too; pause and play reach it.
  EXPECT_TRUE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Backwards, true));
  for (int i = 0; i < count; ++i) EXPECT_EQ(actor->GetController(i)->IsBackwards(), i != 1) << "controller " << i;
  EXPECT_TRUE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Pause, false));
  for (int i = 0; i < count; ++i) EXPECT_FALSE(actor->GetController(i)->IsPaused()) << "controller " << i;
  held->SetPaused(true);
  EXPECT_TRUE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Play, true));
  for (int i = 0; i < count; ++i) EXPECT_TRUE(actor->GetController(i)->IsPlaying()) << "controller " << i;
  EXPECT_FALSE(held->IsPaused()) << "playing unpauses";
  EXPECT_TRUE(gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Pause, true));
  for (int i = 0; i < count; ++i) EXPECT_TRUE(actor->GetController(i)->IsPaused()) << "controller " << i;
  gmAnimationManager::DestroyActor(actor);
  EXPECT_EQ(actor, nullptr);
}

using AnimationManagerLevelDeathTest = AnimationManagerLevel;

TEST_F(AnimationManagerLevelDeathTest, AnActorThatCannotBeMadeIsFatalNamingItsPrototype) {
  WriteLevelFiles({});
  gmAnimationManager::Startup(nullptr);
  EXPECT_EXIT(gmAnimationManager::CreateActor("AnimProto_Nobody", 0, false), ::testing::ExitedWithCode(1),
              "no actor of prototype \"AnimProto_Nobody\"");
  // Nor of a kind the archive does not make.
  EXPECT_EXIT(gmAnimationManager::CreateActor("AnimProto_Nobody", 5, false), ::testing::ExitedWithCode(1),
              "AnimProto_Nobody");
  EXPECT_EXIT(gmAnimationManager::CreateActor(nullptr, false), ::testing::ExitedWithCode(1), "no actor");
}

TEST_F(AnimationManagerLevelDeathTest, ALevelWithoutItsAnimationDataIsFatal) {
  EXPECT_EXIT(gmAnimationManager::Startup(nullptr), ::testing::ExitedWithCode(1), "AnimConfig");
}

}  // namespace
