// The level's graph and geometry stored apart, as the disc's tool splits the sample scene: the meshes under
// one static root with its occlusion map, the master effect group at the top, a graph without geometry, and a
// container that joins back into the graph read from its file, element by element.
#include "game/flow/level/GM_LevelModel.h"
#include "game/flow/models/GM_MeshContainer.h"
#include "game/render/scenes/GM_MasterEffectGroupSwitcher.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_GeometryContainer.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_TextScene.h"
#include "tools/level/TL_LevelGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

gxSceneNodePrototype* g_crate = nullptr;

std::string CrateName(const gxSceneNodePrototype* prototype) {
  return prototype == g_crate ? "Props/Crate" : "";
}

std::vector<int> Numbers(const gxSceneNode& root) {
  std::vector<int> numbers;
  for (const gxSceneNode* node = &root; node != nullptr;) {
    if (auto* mesh = dynamic_cast<const gxMeshSurface*>(node))
      for (int i = 0; i < mesh->GetElementCount(); ++i) numbers.push_back(ts::GeometryNumber(mesh->GetElement(i)));
    if (node->GetFirstChild() != nullptr) {
      node = node->GetFirstChild();
      continue;
    }
    while (node != &root && node->GetParent()->GetNextChild(node) == nullptr) node = node->GetParent();
    node = node == &root ? nullptr : node->GetParent()->GetNextChild(node);
  }
  return numbers;
}

TEST(LevelGeometrySplit, TheGraphJoinsItsContainerElementByElement) {
  gxSystem::Startup();
  {
    tsTempDataRoot root;
    ts::GeometryContainerDevice device;
    gxPrototypeArchive prototypes;
    auto* crateRoot = new gxSceneNode;
    crateRoot->SetName("Props/Crate");
    g_crate = prototypes.CreatePrototype(crateRoot);
    // The sample scene's shape: information, meshes (one below a plain node), a light, a camera, an instance.
    gxSceneNode scene;
    scene.SetName("Sample");
    ts::AddNode(&scene, "ExporterInfo");
    ts::AddMesh(device, ts::AddNode(&scene, "Ground"), "GroundGrid", 1);
    ts::AddMesh(device, &scene, "BoxA", 2);
    ts::AddMesh(device, &scene, "BoxB", 1);
    // The sky dome, whatever the case of its name.
    ts::AddMesh(device, &scene, "l0_SKY", 1);
    ts::AddNode(&scene, "Sun");
    ts::AddNode(&scene, "View");
    {
      gxSceneNode holder;
      holder.SetName("Holder");
      ts::AddNode(&holder, "CrateA");
      ts::SerialiserReader text(ts::TextScene(holder, {{"CrateA", "Props/Crate"}}), false);
      std::unique_ptr<gxSceneNode> read(gxSceneManager::LoadSceneNode(&*text));
      ASSERT_NE(read, nullptr);
      read->GetFirstChild()->SetParent(&scene, gxSceneNode::kLastChild);
    }
    // Every element gets the device's geometry, as the level's optimisation builds it.
    gxSceneOptimiser::OptimiseTree(&scene, 0x2 | 0x1);
    EXPECT_EQ(Numbers(scene), (std::vector<int>{1, 2, 3, 4, 5}));
    tl::LevelGeometry files;
    std::string error;
    ASSERT_TRUE(tl::SplitLevelGeometry(scene, files, error, &CrateName)) << error;
    // The instance keeps its place; read instances keep no name.
    // The sky stays outside the static root, which the level's loader moves to the sky's partition before the
    // container joins: its geometry stays in the graph.
    EXPECT_EQ(ts::ChildNames(scene), (std::vector<std::string>{"ExporterInfo", tl::kLevelStaticRoot, "l0_SKY", "Sun",
                                                               "View", "", "MasterEffectGroup"}));
    gxSceneNode* staticRoot = scene.GetChild(1);
    EXPECT_EQ(ts::ChildNames(*staticRoot), (std::vector<std::string>{"Ground", "BoxA", "BoxB", "OcclusionMap"}));
    EXPECT_EQ(Numbers(*staticRoot), (std::vector<int>{0, 0, 0, 0})) << "the static scene keeps no geometry";
    EXPECT_EQ(Numbers(*scene.GetChild(2)), (std::vector<int>{5})) << "the sky keeps its own";

    // The graph read back from its file, joined with the container: each element its set, in scan order.
    ts::SerialiserReader reader(files.graph, true);
    std::unique_ptr<gxSceneNode> graph(gxSceneManager::LoadSceneNode(&*reader));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(ts::CountNodes(*graph), ts::CountNodes(scene));
    EXPECT_EQ(Numbers(*graph->GetChild(2)), (std::vector<int>{5})) << "the sky's geometry read with the graph";
    auto* instance = dynamic_cast<gxSceneNodeInstance*>(graph->GetChild(5));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetPrototype(), g_crate) << "the instance names its prototype again";
    root.Write("LEVELS/SAMPLE/GEOMETRY/GEOMETRY.MESH.GBIN", files.container);
    gmLevelModel model;
    model.ProcessScene(graph.get());
    gmLevelModel::m_joinGraphAndMesh = true;
    model.PostProcessScene();
    ASSERT_NE(gmLevelModel::m_StaticSceneRoot, nullptr);
    EXPECT_STREQ(gmLevelModel::m_StaticSceneRoot->GetName(), tl::kLevelStaticRoot);
    EXPECT_EQ(Numbers(*gmLevelModel::m_StaticSceneRoot), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_NE(model.GetMasterEffectGroupSwitcher()->GetFirstChild(), nullptr);
    EXPECT_STREQ(model.GetMasterEffectGroupSwitcher()->GetFirstChild()->GetName(), "MasterEffectGroup");
    gmLevelModel::m_StaticSceneRoot = nullptr;
  }
  gxSystem::Shutdown();
}

}  // namespace
