// The front end's models: the list read from the model database over a fixture disc (the room, heroes made
// from the sample figures, props), the classes the type names choose, the animation base name and the set a
// hero plays, the look-ups, visibility after start-up, models the archive cannot load, the text panels'
// depth-write behaviours, and the fatal ends of a missing database and an unknown type.
#include "game/ui/room/GM_UIModelHandler.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"
#include "game/ui/room/GM_UIModel.h"
#include "game/ui/room/GM_UIModelAnimating.h"
#include "game/ui/room/GM_UIModelEffects.h"
#include "game/ui/room/GM_UIShaderGroupLoader.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_UIModelDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kDatabaseFile[] = "USERINTERFACE/UIDATA/PREGAME/UIMODELS_HELIANTS.TDB";
constexpr char kDictionaryFile[] = "USERINTERFACE/UIDATA/PREGAME/UIMODELS.TMD";

std::string SourceFile(const std::string& name) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  if (source == nullptr) return {};
  std::ifstream in(std::string(source) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A figure with every name in `renames` replaced (the root, the prototype, the set).
std::string Figure(const std::string& figure, const std::vector<std::pair<std::string, std::string>>& renames = {}) {
  ts::SampleFigure sample(figure);
  for (tl::SceneDescriptionNode& node : sample.nodes) {
    for (const auto& [from, to] : renames) {
      if (node.name == from) node.name = to;
      if (node.parent == from) node.parent = to;
    }
  }
  return sample.WriteWithoutMeshes(true);
}

// A plain room: its root and the heroes' three attachment nodes.
std::string RoomScene() {
  ts::SampleFigure room("Char_Valcor");
  room.nodes = {};
  for (const char* name : {"Room", "Valcor", "Brisko", "Medrix"}) {
    tl::SceneDescriptionNode node;
    node.className = "SceneNode";
    node.name = name;
    node.parent = room.nodes.empty() ? "-" : "Room";
    room.nodes.push_back(node);
  }
  return room.WriteWithoutMeshes(true);
}

class UIModels : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dictionary = SourceFile("data/userinterface/UIData/PreGame/UIModels.tmd");
    if (m_dictionary.empty() || !ts::SampleFigure("Char_Valcor").Found()) GTEST_SKIP() << "no source folder";
    gxSystem::Startup();
    gxSceneManager::Startup();
    gmLevelStream::Startup();
    anAnimationManager::Startup(500, 50, 50);
    m_archive = std::make_unique<gmModelArchive>();
    m_root.Write(kDictionaryFile, m_dictionary);
    m_root.Write("MODELS/ROOM.GBIN", RoomScene());
    m_root.Write("MODELS/CHAR_VALCOR.GBIN", Figure("Char_Valcor"));
    m_scene = std::make_unique<gxSceneNode>();
  }
  void TearDown() override {
    if (m_dictionary.empty()) return;
    gmUIModelHandler::Shutdown(false);
    m_scene.reset();
    m_loose.clear();
    m_archive.reset();
    anAnimationManager::Shutdown();
    gmLevelStream::Shutdown();
    gxSystem::Shutdown();
  }

  void Start(const std::vector<ts::UIModelEntry>& entries) {
    m_root.Write(kDatabaseFile, ts::UIModelDatabaseText(entries));
    gmUIModelHandler::Startup(m_scene.get());
    ASSERT_NE(gmUIModelHandler::GetInstance(), nullptr);
  }
  // A scene loaded beside the front end's (the game's robot while the hub runs).
  void LoadLoose(const std::string& file, const std::string& bytes) {
    m_root.Write("LOOSE/" + file + ".GBIN", bytes);
    m_loose.emplace_back(gxSceneManager::LoadSceneNode(("Loose/" + file).c_str(), gxSceneFileFormat_Binary));
    ASSERT_NE(m_loose.back(), nullptr);
  }
  static gmUIModelAnimating* Animating(const std::string& name) {
    return dynamic_cast<gmUIModelAnimating*>(gmUIModelHandler::GetInstance()->GetModel(name));
  }
  static bool Visible(const gxSceneNode* node) {
    return node != nullptr && (node->GetFlags() & gmUIModel::c_visibleBits) == gmUIModel::c_visibleBits;
  }

  std::string m_dictionary;
  tsTempDataRoot m_root;
  std::unique_ptr<gmModelArchive> m_archive;
  std::unique_ptr<gxSceneNode> m_scene;
  std::vector<std::unique_ptr<gxSceneNode>> m_loose;
};

const ts::UIModelEntry kRoom{"Model", "RingWorld", "Room", "Models/", "", {1.0f, 2.0f, 3.0f}};
const ts::UIModelEntry kValcor{"AnimatingModel", "Char_Valcor", "Char_Valcor", "Models/", "Valcor", {0.0f, -2.5f, 0.0f}};

TEST_F(UIModels, TheTypeNamesChooseTheClassesInDatabaseOrderAndEveryModelEndsVisible) {
  Start({kRoom, kValcor});
  const std::vector<gmUIModel*>& models = gmUIModelHandler::GetInstance()->GetModels();
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0]->GetName(), "RingWorld");
  EXPECT_EQ(typeid(*models[0]), typeid(gmUIModel));
  EXPECT_EQ(typeid(*models[1]), typeid(gmUIModelAnimating));

  // The room: under the scene, at its place, shown.
  gxSceneNode* room = models[0]->GetDisplayModel();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetParent(), m_scene.get());
  const mlTransform* place = room->GetLocalToParentTransform();
  ASSERT_NE(place, nullptr);
  EXPECT_FLOAT_EQ(place->GetTranslation().z, 3.0f);
  EXPECT_TRUE(Visible(room));

  // The hero: the actor is what is shown, although its start-up hid it; the loaded tree stays hidden.
  gmUIModelAnimating* hero = Animating("Char_Valcor");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->GetActor(), nullptr);
  EXPECT_EQ(hero->GetDisplayModel(), hero->GetActor());
  EXPECT_TRUE(Visible(hero->GetActor()));
  EXPECT_EQ(hero->GetActor()->GetParent(), m_scene.get());
  EXPECT_NE(dynamic_cast<gmUIShaderGroupLoader*>(hero->GetActor()->GetRenderBehaviour()), nullptr);
  EXPECT_STREQ(hero->GetActor()->GetPrototype()->GetName(), "AnimProto_Valcor");
  for (const char* anim : {"UIIdle01", "UIIdle02", "UIAcknowledge01", "UIAcknowledge02", "UIAcknowledge03"}) {
    EXPECT_NE(gmUIModelHandler::GetInstance()->GetModelAnimController("Char_Valcor", anim), nullptr) << anim;
  }
  EXPECT_EQ(gmUIModelHandler::GetInstance()->GetModelAnimController("RingWorld", "UIIdle01"), nullptr)
      << "a plain model has no controllers";

  // Playing: started, and looping only when asked.
  hero->PlayAnim("UIAcknowledge01", false);
  hero->PlayAnim("UIIdle02", true);
  anAnimationController* once = hero->GetModelAnimController("UIAcknowledge01");
  anAnimationController* looped = hero->GetModelAnimController("UIIdle02");
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_TRUE(looped->IsPlaying());
  EXPECT_EQ(looped->GetPlaybackType(), 2);
  EXPECT_NE(once->GetPlaybackType(), 2);
}

TEST_F(UIModels, AnEmptyAnimNameTakesTheModelFileNameForThePrototypeAndTheSet) {
  m_root.Write("MODELS/HERO.GBIN", Figure("Char_Valcor", {{"Char_Valcor", "Char_Hero"},
                                                          {"AnimProto_Valcor", "AnimProto_Hero"},
                                                          {"AnimSourceSet_Valcor", "AnimSourceSet_Hero"}}));
  Start({{"AnimatingModel", "Hero", "Hero", "Models/", "", {}}});
  gmUIModelAnimating* hero = Animating("Hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->GetActor(), nullptr);
  EXPECT_STREQ(hero->GetActor()->GetPrototype()->GetName(), "AnimProto_Hero");
  ASSERT_NE(hero->GetSourceSet(), nullptr);
  EXPECT_STREQ(hero->GetSourceSet()->GetName(), "AnimSourceSet_Hero");
  EXPECT_NE(hero->GetModelAnimController("UIIdle01"), nullptr);
}

TEST_F(UIModels, AHeroWhoseSetLacksTheIdleTakesTheLastSetOfThatNameThatHasIt) {
  // Loaded first, so found first by name: the game's sets of the hero and of another figure, neither with
  // the front end's idle.
  LoadLoose("Valcor", Figure("Valcor"));
  LoadLoose("Walker", Figure("Valcor", {{"Valcor", "Walker"}, {"AnimProto_Valcor", "AnimProto_Walker"},
                                        {"AnimSourceSet_Valcor", "AnimSourceSet_Walker"}}));
  anAnimationSourceSet* gameValcor = anAnimationManager::FindSourceSet("AnimSourceSet_Valcor");
  anAnimationSourceSet* gameWalker = anAnimationManager::FindSourceSet("AnimSourceSet_Walker");
  ASSERT_NE(gameValcor, nullptr);
  ASSERT_EQ(gameValcor->FindAnimationSource("UIIdle01"), nullptr);
  // Then two front-end sets of each name with it; the later of each is the one taken.
  for (int copy = 0; copy < 2; ++copy) {
    const std::string suffix = std::to_string(copy);
    LoadLoose("CharValcor" + suffix, Figure("Char_Valcor", {{"Char_Valcor", "Char_Valcor" + suffix},
                                                            {"AnimProto_Valcor", "AnimProto_Copy" + suffix}}));
    LoadLoose("CharWalker" + suffix, Figure("Char_Valcor", {{"Char_Valcor", "Char_Walker" + suffix},
                                                            {"AnimProto_Valcor", "AnimProto_WalkerCopy" + suffix},
                                                            {"AnimSourceSet_Valcor", "AnimSourceSet_Walker"}}));
  }
  std::vector<anAnimationSourceSet*> withIdle[2];
  for (anAnimationSourceSet* set = anAnimationManager::GetFirstSourceSet(); set != nullptr;
       set = anAnimationManager::GetNextSourceSet(set)) {
    if (set->FindAnimationSource("UIIdle01") == nullptr) continue;
    if (std::string(set->GetName()) == "AnimSourceSet_Valcor") withIdle[0].push_back(set);
    if (std::string(set->GetName()) == "AnimSourceSet_Walker") withIdle[1].push_back(set);
  }
  ASSERT_EQ(withIdle[0].size(), 2u);
  ASSERT_EQ(withIdle[1].size(), 2u);

  struct Case {
    const char* baseName;
    anAnimationSourceSet* expected;
  } cases[] = {
      {"Valcor", withIdle[0].back()},  // a hero: the last of its name with the idle
      {"Walker", gameWalker},          // not a hero: its own set, idle or not
      {"Nobody", nullptr},             // no set of that name at all
  };
  for (const Case& c : cases) EXPECT_EQ(gmUIModelAnimating::ChooseSourceSet(c.baseName), c.expected) << c.baseName;

  // Through the start-up: the front end's hero, loaded now, is later still and plays the idle.
  Start({kValcor});
  gmUIModelAnimating* hero = Animating("Char_Valcor");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->GetSourceSet(), nullptr);
  EXPECT_NE(hero->GetSourceSet(), gameValcor);
  EXPECT_NE(hero->GetSourceSet()->FindAnimationSource("UIIdle01"), nullptr);
  EXPECT_NE(hero->GetModelAnimController("UIIdle01"), nullptr);
}

TEST_F(UIModels, ANameTwoModelsShareFindsTheLaterAndAnUnknownNameNone) {
  ts::UIModelEntry later = kRoom;
  later.position[2] = 9.0f;
  Start({kRoom, kValcor, later});
  gmUIModelHandler* handler = gmUIModelHandler::GetInstance();
  ASSERT_EQ(handler->GetModels().size(), 3u);
  EXPECT_EQ(handler->GetModel("RingWorld"), handler->GetModels()[2]);
  EXPECT_EQ(handler->GetModel("ringworld"), nullptr) << "names match exactly";
  EXPECT_EQ(handler->GetModel("Nothing"), nullptr);
  EXPECT_EQ(handler->GetModelAnimController("Nothing", "UIIdle01"), nullptr);
}

TEST_F(UIModels, AModelTheArchiveCannotLoadStaysListedAndIsPassedOver) {
  Start({{"Model", "Lost", "Missing", "Models/", "", {}},
         {"AnimatingModel", "LostHero", "MissingHero", "Models/", "Valcor", {}},
         {"EffectsModel", "LostGate", "MissingGate", "Models/", "", {}},
         kRoom});
  gmUIModelHandler* handler = gmUIModelHandler::GetInstance();
  ASSERT_EQ(handler->GetModels().size(), 4u);
  for (const char* name : {"Lost", "LostHero", "LostGate"}) {
    gmUIModel* model = handler->GetModel(name);
    ASSERT_NE(model, nullptr) << name;
    EXPECT_EQ(model->GetDisplayModel(), nullptr) << name;
    model->SetVisible(true);
    model->ApplyTextureToMeshSurface(nullptr, "Panel");
    model->PlayAnim("UIIdle01", true);
    EXPECT_EQ(model->GetModelAnimController("UIIdle01"), nullptr) << name;
  }
  EXPECT_TRUE(Visible(handler->GetModel("RingWorld")->GetDisplayModel())) << "the models after it load as usual";
  handler->Update(0.1f);
}

TEST_F(UIModels, HeroesStandingOnTheRoomsNodesGoWithTheHandlerOnce) {
  Start({kRoom, kValcor});
  gmUIModelHandler* handler = gmUIModelHandler::GetInstance();
  gxSceneNode* room = handler->GetModel("RingWorld")->GetDisplayModel();
  ASSERT_NE(room, nullptr);
  auto same = [](const qorString& nodeName, const char* name) { return nodeName == name; };
  gxSceneNode* attachment = room->FindNode("Valcor", same);
  ASSERT_NE(attachment, nullptr);
  // As the front end stands them: the actor under the room's node, listed after the room.
  gxSceneNode* hero = handler->GetModel("Char_Valcor")->GetDisplayModel();
  hero->SetParent(attachment, 0);
  const int actors = anAnimationManager::GetActorCount();
  gmUIModelHandler::Shutdown(false);
  EXPECT_EQ(gmUIModelHandler::GetInstance(), nullptr);
  EXPECT_EQ(anAnimationManager::GetActorCount(), actors - 1) << "the hero's actor is gone";
  EXPECT_EQ(m_scene->GetFirstChild(), nullptr) << "nothing is left in the scene";
}

// A model over a tree the test builds: the text panels' behaviours, without a loaded file.
class PanelModel : public gmUIModel {
 public:
  explicit PanelModel(gxSceneNode* tree) { m_displayModel = tree; }
};

TEST_F(UIModels, EveryPanelNodeOfTheNameGetsADepthWriteBehaviourOfItsOwn) {
  auto* root = new gxSceneNode;
  std::vector<gxSceneNode*> panels;
  gxSceneNode* other = nullptr;
  // Panels at the top, nested two deep, and beside a node of another name.
  const char* names[] = {"Panel", "Group", "Panel", "Frame"};
  gxSceneNode* parent = root;
  for (const char* name : names) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetParent(parent, gxSceneNode::kLastChild);
    if (std::string(name) == "Panel") panels.push_back(node);
    if (std::string(name) == "Frame") other = node;
    if (std::string(name) == "Group") parent = node;
  }
  root->SetName("Panel");
  panels.push_back(root);
  {
    PanelModel model(root);
    model.ApplyTextureToMeshSurface(nullptr, "Panel");
    std::set<const void*> seen;
    for (gxSceneNode* panel : panels) {
      EXPECT_NE(dynamic_cast<gmUIDepthWriteBehaviour*>(panel->GetRenderBehaviour()), nullptr);
      seen.insert(panel->GetRenderBehaviour());
    }
    EXPECT_EQ(seen.size(), panels.size()) << "one each: every node frees its own";
    EXPECT_EQ(other->GetRenderBehaviour(), nullptr);
    // A second call replaces each node's own.
    model.ApplyTextureToMeshSurface(nullptr, "Panel");
    for (gxSceneNode* panel : panels) EXPECT_NE(panel->GetRenderBehaviour(), nullptr);
    // A name no node bears leaves nothing behind.
    model.ApplyTextureToMeshSurface(nullptr, "None");
    EXPECT_EQ(other->GetRenderBehaviour(), nullptr);
  }  // the model gives the tree back, and each node its behaviour
}

using UIModelsDeathTest = UIModels;

TEST_F(UIModelsDeathTest, AMissingDatabaseOrAnUnknownTypeIsFatalNamingThem) {
  EXPECT_EXIT(gmUIModelHandler::Startup(m_scene.get()), ::testing::ExitedWithCode(1),
              "UIModels_Heliants.tdb\" cannot be read");
  std::string dictionary = m_dictionary;
  dictionary.insert(dictionary.rfind('}'), "\t~Lamp\n\t{\n\t\t:Model\n\t}\n");
  m_root.Write(kDictionaryFile, dictionary);
  dbDictionaryManager::Shutdown();
  m_root.Write(kDatabaseFile, ts::UIModelDatabaseText({kRoom, {"Lamp", "Light", "Room", "Models/", "", {}}}));
  EXPECT_EXIT(gmUIModelHandler::Startup(m_scene.get()), ::testing::ExitedWithCode(1),
              "UIModels_Heliants.tdb\": no model class of type \"Lamp\"");
}

}  // namespace
