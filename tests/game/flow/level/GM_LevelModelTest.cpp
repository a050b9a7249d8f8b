// The level model: the scene's top nodes taken over (the master effect group under its switcher), world-space
// flags where transforms compose to the identity, the groups' cleared attributes, translucent embedded
// animation; and the mesh container that joins a graph with its geometry, prunes it for the hub and grafts it
// back.
#include "game/flow/level/GM_LevelModel.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/models/GM_MeshContainer.h"
#include "game/render/scenes/GM_MasterEffectGroupSwitcher.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/displaylists/GM_SelectiveTranslucentElementBehaviour.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_GeometryContainer.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_TextScene.h"
#include "tests/support/TS_WritingSerialiser.h"

#include "game/world/GM_FerronisTowerManager.h"
#include "game/world/GM_WorldLevelObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Flagged(const gxSceneNode* node) {
  return (node->GetFlags() & gmLevelModel::c_worldSpaceAttribute) != 0;
}

// The two spellings of the effect group's name are the point of the test. The exact one disappears
// from the model's top level and turns up below the switcher, while the lower-case one stays where
// it was, as a plain top node between Ground and Sky.
TEST(LevelModel, TheSceneTopNodesMoveOverAndTheEffectGroupGoesUnderItsSwitcher) {
  gmLevelModel model;
  auto* scene = new gxSceneNode;
  for (const char* name : {"Ground", "MasterEffectGroup", "mastereffectgroup", "Sky"}) ts::AddNode(scene, name);
  ts::AddNode(scene->GetChild(0), "Below");
  model.ProcessScene(scene);
  // ProcessScene empties the scene node but does not delete it, so the caller does. The nodes
  // checked from here on belong to the model's tree.
  EXPECT_EQ(scene->GetFirstChild(), nullptr);
  delete scene;
  std::vector<std::string> names;
  for (gxSceneNode* child = model.GetFirstChild(); child != nullptr; child = model.GetNextChild(child))
    names.push_back(child->GetName());
  const std::vector<std::string> expected = {"MasterEffectGroupSwitcher", "Ground", "mastereffectgroup", "Sky"};
  EXPECT_EQ(names, expected);
  gxSceneNode* switcher = model.GetMasterEffectGroupSwitcher();
  ASSERT_NE(switcher->GetFirstChild(), nullptr);
  EXPECT_STREQ(switcher->GetFirstChild()->GetName(), "MasterEffectGroup");
  // Depths must follow the move. The effect group was at depth 1 under the scene and is now at 2,
  // below the switcher. Child 1 is Ground, since the switcher comes first, so "Below" is at depth
  // 2 as well.
  EXPECT_EQ(switcher->GetFirstChild()->GetDepth(), 2);
  EXPECT_EQ(model.GetChild(1)->GetFirstChild()->GetDepth(), 2);
}

// A node is judged by its transform composed with its parent's, not by its own alone. A child can
// therefore be flagged below a parent that is not, and the walk has to go on past unflagged nodes.
TEST(LevelModel, NodesWhoseTransformComposesToTheIdentityAreFlagged) {
  struct Case {
    const char* name;
    mlVector3D parentPosition;
    mlQuaternion parentRotation;
    float parentScale;
    mlVector3D childPosition;
    mlQuaternion childRotation;
    bool parentFlagged;
    bool childFlagged;
  };
  const mlQuaternion identity(1, 0, 0, 0);
  // With the scalar part first, (s, 0, 0, s) is a quarter turn about z, and (s, 0, 0, -s) undoes
  // it: the product's scalar part is 0.5 + 0.5 = 1 and its z part is -0.5 + 0.5 = 0, up to
  // rounding.
  const float s = std::sqrt(0.5f);
  // The translation cases bracket the tolerance: 5e-7 still counts as the identity, 1e-5 no longer
  // does. The quaternion (-1, 0, 0, 0) is the same rotation as (1, 0, 0, 0), so a plain comparison
  // of components would wrongly reject it.
  const Case cases[] = {
      {"untouched", {0, 0, 0}, identity, 1.0f, {0, 0, 0}, identity, true, true},
      {"within 1e-6", {5e-7f, 0, -5e-7f}, identity, 1.0f, {0, 0, 0}, identity, true, true},
      {"translated by 1e-5", {0, 1e-5f, 0}, identity, 1.0f, {0, 0, 0}, identity, false, false},
      {"moved and moved back", {0, 0, 2}, identity, 1.0f, {0, 0, -2}, identity, false, true},
      {"minus the identity", {0, 0, 0}, mlQuaternion(-1, 0, 0, 0), 1.0f, {0, 0, 0}, identity, true, true},
      {"turned and turned back",
       {0, 0, 0},
       mlQuaternion(s, 0, 0, s),
       1.0f,
       {0, 0, 0},
       mlQuaternion(s, 0, 0, -s),
       false,
       true},
      {"scaled", {0, 0, 0}, identity, 1.001f, {0, 0, 0}, identity, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmLevelModel model;
    auto* scene = new gxSceneNode;
    gxSceneNode* parent = ts::AddNode(scene, "Parent");
    parent->SetLocalToParentTransform(mlTransform(c.parentRotation, c.parentPosition, c.parentScale));
    gxSceneNode* child = ts::AddNode(parent, "Child");
    child->SetLocalToParentTransform(mlTransform(c.childRotation, c.childPosition, 1.0f));
    model.ProcessScene(scene);
    delete scene;
    // The model itself is flagged in each case, whatever the transforms below it are.
    EXPECT_TRUE(Flagged(&model));
    EXPECT_EQ(Flagged(parent), c.parentFlagged);
    EXPECT_EQ(Flagged(child), c.childFlagged);
  }
}

// The towers' manager places its own subtree: the walk flags neither it nor what lies below it, though every
// transform there is the identity, and goes on to the manager's siblings.
TEST(LevelModel, TheWorldSpaceWalkLeavesTheTowerManagersSubtreeAlone) {
  // The level model knows the towers' manager through the world objects game/world registers.
  gmWorldLevelObjects::Register();
  gmLevelModel model;
  auto* scene = new gxSceneNode;
  gxSceneNode* group = ts::AddNode(scene, "Group");
  auto* towers = new gmFerronisTowerManager;
  towers->SetName("TowerManager");
  towers->SetParent(group, gxSceneNode::kLastChild);
  gxSceneNode* tower = ts::AddNode(towers, "Tower");
  // Added last, so the walk comes to this node after the manager. Its flag shows that skipping a
  // subtree does not end the walk over the siblings.
  gxSceneNode* after = ts::AddNode(group, "After");
  model.ProcessScene(scene);
  delete scene;
  EXPECT_TRUE(Flagged(group));
  EXPECT_FALSE(Flagged(towers));
  EXPECT_FALSE(Flagged(tower));
  EXPECT_TRUE(Flagged(after));
  // The registration is static and would outlast this test, so it is taken back for the tests that
  // follow.
  gmLevelWorldObjects::Register(nullptr);
}

TEST(LevelModel, TheMasterGroupsLoseTheirFirstTwoAttributes) {
  gmLevelModel model;
  auto* scene = new gxSceneNode;
  for (const char* name : {"MasterActorGroup", "MasterEmbeddedAnimationGroup", "masteractorgroup"}) {
    gxSceneNode* node = ts::AddNode(scene, name);
    // Both low bits are set beforehand so that their clearing can be seen. The lower-case group
    // gets them too and must keep them.
    node->SetFlags(node->GetFlags() | 0x3);
  }
  // Starts from a mode other than 0, so the check below can tell a reset from a mode nobody
  // touched.
  gmOcclusionManager::SetMode(1);
  model.ProcessScene(scene);
  delete scene;
  // The indices start at 1 because child 0 is the effect group's switcher.
  EXPECT_EQ(model.GetChild(1)->GetFlags() & 0x3, 0u);
  EXPECT_EQ(model.GetChild(2)->GetFlags() & 0x3, 0u);
  EXPECT_EQ(model.GetChild(3)->GetFlags() & 0x3, 0x3u) << "the names are matched exactly";
  EXPECT_EQ(gmOcclusionManager::GetMode(), 0) << "no occlusion map";
}

TEST(LevelModel, TranslucentEmbeddedAnimationGetsItsDisplayListAndBehaviour) {
  ts::GeometryContainerDevice device;
  gmLevelModel model;
  auto* scene = new gxSceneNode;
  gxSceneNode* group = ts::AddNode(scene, "MasterEmbeddedAnimationGroup");
  gxMeshSurface* opaque = ts::AddMesh(device, group, "Opaque", 2);
  gxMeshSurface* blended = ts::AddMesh(device, ts::AddNode(group, "Inner"), "Blended", 2);
  // Only the second of the two elements blends, and its mesh lies one node deeper than the group's
  // direct children. One translucent element is enough to move the whole mesh, and the search has
  // to go below the first level.
  blended->GetElement(1).GetSurfaceProperties()->GetRenderStateGroup(0).SetPixelBlend(2);
  gxMeshSurface* outside = ts::AddMesh(device, scene, "Outside", 1);
  outside->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup(0).SetPixelBlend(1);
  model.ProcessScene(scene);
  delete scene;
  EXPECT_EQ(blended->GetDisplayListIndex(), gmLevelModel::c_translucentDisplayList);
  EXPECT_NE(dynamic_cast<gmSelectiveTranslucentElementBehaviour*>(blended->GetElementBehaviour()), nullptr);
  EXPECT_EQ(opaque->GetDisplayListIndex(), 0);
  EXPECT_EQ(opaque->GetElementBehaviour(), nullptr);
  EXPECT_EQ(outside->GetDisplayListIndex(), 0) << "only the embedded animation";
}

// A level graph of four meshes (1, 2, 1 and 3 elements; the last below a plain node) under "Static" with its
// "OcclusionMap", and a mesh outside it; the container holds sets numbered 1 to 7 in scan order.
class MeshContainer : public ::testing::Test {
 protected:
  // The order of these calls fixes the scan order on which the numbers in the tests rest: A takes
  // set 1, B takes 2 and 3, C takes 4, and D takes 5 to 7. The "OcclusionMap" node is what lets
  // the level model find "Static" as the static root.
  void SetUp() override {
    m_static = ts::AddNode(nullptr, "Static");
    ts::AddNode(m_static, "OcclusionMap");
    m_meshes.push_back(ts::AddMesh(m_device, m_static, "A", 1));
    m_meshes.push_back(ts::AddMesh(m_device, m_static, "B", 2));
    m_meshes.push_back(ts::AddMesh(m_device, ts::AddNode(m_static, "Group"), "C", 1));
    m_meshes.push_back(ts::AddMesh(m_device, m_static, "D", 3));
  }
  // Deletes the whole tree, so a test that has put m_static under another node must detach it
  // first. The two static members are reset because they outlive the fixture.
  void TearDown() override {
    delete m_static;
    gmLevelModel::m_StaticSceneRoot = nullptr;
    gmLevelModel::m_joinGraphAndMesh = false;
  }
  // Writes the sets back to back with no count in front, so 0 gives an empty file. The default
  // name is the upper-case form of the path the tests join, with the ending that JoinScene adds to
  // it.
  void WriteContainer(int sets, const std::string& name = "LEVELS/SAMPLE/GEOMETRY/GEOMETRY.MESH.GBIN") {
    tsWritingSerialiser writer(true);
    for (int i = 1; i <= sets; ++i) ts::NumberedGeometrySet(i).Serialise(writer);
    m_root.Write(name, writer.Bytes());
  }
  // Lists the geometry numbers element by element in the order of m_meshes, which is the scan
  // order, so a correct join reads 1 to 7. An element without geometry shows as 0.
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const gxMeshSurface* mesh : m_meshes)
      for (int i = 0; i < mesh->GetElementCount(); ++i) numbers.push_back(ts::GeometryNumber(mesh->GetElement(i)));
    return numbers;
  }

  tsTempDataRoot m_root;
  ts::GeometryContainerDevice m_device;
  gxSceneNode* m_static = nullptr;
  // Borrowed pointers: the meshes belong to the tree under m_static and are gone after TearDown.
  std::vector<gxMeshSurface*> m_meshes;
};

TEST_F(MeshContainer, JoiningGivesEveryElementItsSetInScanOrder) {
  WriteContainer(7);
  gmMeshContainer container;
  container.ScanScene(m_static);
  EXPECT_EQ(container.GetMeshCount(), 4);
  // 1 + 2 + 1 + 3 elements; each one needs a set of its own from the container.
  EXPECT_EQ(container.GetElementCount(), 7);
  container.JoinScene("Levels/Sample/geometry/geometry");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(container.OpenContainer("Levels/Sample/geometry/missing", gxSceneFileFormat_Binary, false));
}

TEST_F(MeshContainer, AMissingContainerChangesNothing) {
  gmMeshContainer container;
  container.ScanScene(m_static);
  // The join only reports the missing file and returns, so the message on stderr is checked along
  // with the untouched elements.
  testing::internal::CaptureStderr();
  container.JoinScene("Levels/Sample/geometry/geometry");
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("no mesh container \"Levels/Sample/geometry/geometry.mesh.gbin\""), std::string::npos)
      << output;
  EXPECT_EQ(Numbers(), (std::vector<int>(7, 0)));
}

TEST_F(MeshContainer, AContainerThatDoesNotFitItsSceneIsFatal) {
  // The scene needs seven sets: 6 runs out at the last element, 0 at the first, and 8 leaves one
  // over.
  for (const int sets : {6, 8, 0}) {
    SCOPED_TRACE(sets);
    WriteContainer(sets);
    // The block runs in a child process, so the fixture's scene stays unjoined for the next round.
    // If the join returned, exit code 0 would fail the test, which expects 1.
    EXPECT_EXIT(
        {
          gmMeshContainer container;
          container.ScanScene(m_static);
          container.JoinScene("Levels/Sample/geometry/geometry");
          std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        sets > 7 ? "geometry.mesh.gbin.*more geometry sets" : "geometry.mesh.gbin.*ends before");
  }
}

TEST_F(MeshContainer, SuspendAndResumeGiveTheGeometryAndBlocksBack) {
  WriteContainer(7);
  std::vector<void*> blocks;
  for (gxMeshSurface* mesh : m_meshes) {
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      // Each element gets a block of its own, noted in scan order, so that the loop after Resume
      // can compare them one by one.
      mesh->GetElement(i).SetRenderStateBlock(m_device.CreateStateBlock());
      blocks.push_back(mesh->GetElement(i).GetCurrentRenderStateBlock());
    }
  }
  gmLevelModel model;
  auto* scene = new gxSceneNode;
  m_static->SetParent(scene, gxSceneNode::kLastChild);
  // This mesh lies outside "Static" and must not be scanned. The container holds exactly seven
  // sets, and an eighth element would make the join fail.
  ts::AddMesh(m_device, scene, "Walker", 1);
  model.ProcessScene(scene);
  delete scene;
  // Asks PostProcessScene for the join; the flag is used up by it, as the next check shows.
  gmLevelModel::m_joinGraphAndMesh = true;
  model.PostProcessScene();
  EXPECT_FALSE(gmLevelModel::m_joinGraphAndMesh);
  EXPECT_EQ(gmLevelModel::m_StaticSceneRoot, m_static) << "the occlusion map's parent";
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  model.Suspend();
  ASSERT_NE(model.GetSuspendedContainer(), nullptr);
  EXPECT_TRUE(model.GetSuspendedContainer()->IsPruned());
  EXPECT_EQ(Numbers(), (std::vector<int>(7, 0))) << "the geometry is freed for the visit";
  for (const gxMeshSurface* mesh : m_meshes) EXPECT_EQ(mesh->GetVertexSet(), nullptr);
  model.Resume();
  EXPECT_EQ(model.GetSuspendedContainer(), nullptr);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  std::size_t b = 0;
  for (gxMeshSurface* mesh : m_meshes) {
    for (int i = 0; i < mesh->GetElementCount(); ++i, ++b) {
      // The very same pointers must come back: the blocks are kept over the visit, not made again,
      // which is also why the device counts no deletion.
      EXPECT_EQ(mesh->GetElement(i).GetCurrentRenderStateBlock(), blocks[b]);
      EXPECT_TRUE(mesh->GetElement(i).GetAttributes() & gmMeshContainer::c_ownsStateBlocks);
    }
  }
  EXPECT_EQ(m_device.blocksDeleted, 0);
  // Taken out from under the model before the model goes out of scope, so that TearDown deletes a
  // tree without a parent.
  m_static->SetParent(nullptr, 0);
}

TEST_F(MeshContainer, APrunedSceneNeverGraftedLetsItsBlocksGo) {
  for (gxMeshSurface* mesh : m_meshes)
    for (int i = 0; i < mesh->GetElementCount(); ++i)
      mesh->GetElement(i).SetRenderStateBlock(m_device.CreateStateBlock());
  {
    // The inner scope matters: the container is destroyed while pruned, and its destructor has to
    // release the blocks it took over, one for each of the seven elements.
    gmMeshContainer container;
    container.ScanScene(m_static);
    container.PruneScene();
  }
  EXPECT_EQ(m_device.blocksDeleted, 7);
  // The meshes outlive the container, so their elements must not go on claiming blocks that are
  // already deleted.
  for (gxMeshSurface* mesh : m_meshes)
    for (int i = 0; i < mesh->GetElementCount(); ++i)
      EXPECT_FALSE(mesh->GetElement(i).GetAttributes() & gmMeshContainer::c_ownsStateBlocks);
}

// This scene has no "OcclusionMap", so no static root is found even though a join was asked for.
// Suspend then creates no container, and Resume has to cope with finding none.
TEST_F(MeshContainer, WithoutAStaticRootSuspendAndResumeDoNothing) {
  gmLevelModel model;
  auto* scene = new gxSceneNode;
  ts::AddMesh(m_device, scene, "Loose", 1);
  model.ProcessScene(scene);
  delete scene;
  gmLevelModel::m_joinGraphAndMesh = true;
  model.PostProcessScene();
  EXPECT_EQ(gmLevelModel::m_StaticSceneRoot, nullptr);
  model.Suspend();
  EXPECT_EQ(model.GetSuspendedContainer(), nullptr);
  model.Resume();
}

TEST_F(MeshContainer, TheWriterWritesWhatTheJoinReads) {
  // Gives each element a geometry set built from its own mesh's vertices and its own faces, so
  // that the writer has something to write.
  for (gxMeshSurface* mesh : m_meshes)
    for (int i = 0; i < mesh->GetElementCount(); ++i)
      mesh->GetElement(i).SetGeometrySet(
          m_device.CreateGeometrySet(*mesh->GetVertexSet(), *mesh->GetElement(i).GetFaceSet(), {0, 0}));
  const std::vector<int> written = Numbers();
  tsWritingSerialiser writer(true);
  gmMeshContainer::WriteContainer(m_static, writer);
  m_root.Write("LEVEL.MESH.GBIN", writer.Bytes());
  // Pruning takes the geometry out of the graph, so what the join puts back has to come from the
  // file. The elements themselves stay, which is why the second container can scan the same graph
  // again.
  gmMeshContainer pruner;
  pruner.ScanScene(m_static);
  pruner.PruneScene();
  gmMeshContainer container;
  container.ScanScene(m_static);
  container.JoinScene("level");
  EXPECT_EQ(Numbers(), written);
}

}  // namespace
