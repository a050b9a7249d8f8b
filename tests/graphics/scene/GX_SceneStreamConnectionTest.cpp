/*
 * Checks that scenes written to bytes come back as the expected tree, whether a stream connection
 * reads them a few nodes at a time or the scene manager loads them in one call. SmallScene
 * serialises a four-node tree as text or binary, a reader plays the bytes back, and Shape turns
 * the loaded tree into one string to compare. Other tests cover the manager's file lookup, its
 * registry of scenes and a larger sample scene. The tests own the trees they load, while class
 * registrations, the registry, the in-progress flag and the cycle clock are shared state.
 */
#include "graphics/scene/GX_SceneStreamConnection.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_ExporterInformation.h"
#include "graphics/scene/GX_InformationNode.h"
#include "graphics/scene/GX_Light.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A scene "Root" with children A (holding A1) and B.
std::string SmallScene(bool binary) {
  gxScene root;
  root.SetName("Root");
  auto* a = new gxSceneNode;
  a->SetName("A");
  // kLastChild appends, so attaching A before B fixes the depth-first order Root, A, A1, B that
  // the tests count on.
  a->SetParent(&root, gxSceneNode::kLastChild);
  auto* a1 = new gxSceneNode;
  a1->SetName("A1");
  a1->SetParent(a, gxSceneNode::kLastChild);
  auto* b = new gxSceneNode;
  b->SetName("B");
  b->SetParent(&root, gxSceneNode::kLastChild);
  tsWritingSerialiser s(binary);
  root.Serialise(s);
  return s.Bytes();
}

// Names depth-first, children in brackets.
std::string Shape(const gxSceneNode& node) {
  // A leaf is its bare name; brackets appear only round children. A holding A1 gives "A[A1]", and
  // the whole small scene gives "Root[A[A1] B]".
  std::string text = node.GetName();
  if (node.GetFirstChild() == nullptr) return text;
  text += "[";
  for (const gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) {
    if (child != node.GetFirstChild()) text += " ";
    text += Shape(*child);
  }
  return text + "]";
}

// The parameter is the form of the bytes: false for text, true for binary. The library is a
// fixture member, so it is up before a test body starts and outlives the readers and trees
// declared there.
class StreamConnections : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(StreamConnections, DefaultLimitsReadEverythingInOneUpdate) {
  ts::SerialiserReader s(SmallScene(GetParam()), GetParam());
  gxSceneStreamConnection connection(&*s);
  // The constructor has already read the root, so the count is 1 before any Update.
  EXPECT_EQ(connection.GetCounter(gxSceneStreamConnection::kCounterNodesRead), 1);
  connection.Update();
  EXPECT_TRUE(connection.IsFinished());
  EXPECT_EQ(connection.GetCounter(gxSceneStreamConnection::kCounterNodesRead), 4);
  // Every byte of the stream is accounted for. The scene is serialised a second time for its size,
  // which relies on SmallScene giving the same length on each call.
  EXPECT_EQ(connection.GetCounter(gxSceneStreamConnection::kCounterBytesRead),
            static_cast<int>(SmallScene(GetParam()).size()));
  EXPECT_EQ(connection.GetCounter(static_cast<gxSceneStreamConnection::Counter>(3)), 0);
  // The connection gives up the tree here; the unique_ptr deletes it at the end of the test.
  std::unique_ptr<gxSceneNode> root(connection.GetSceneNode());
  EXPECT_EQ(Shape(*root), "Root[A[A1] B]");
  EXPECT_FALSE(gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress);
}

TEST_P(StreamConnections, OneNodePerUpdateUnderANodeLimit) {
  ts::SerialiserReader s(SmallScene(GetParam()), GetParam());
  gxSceneStreamConnection connection(&*s);
  // The last limit allows one node per Update. The other two are large enough that they never cut
  // this small scene short.
  connection.SetLimits({3.4028235e37f, 1073741824, 1});
  // The root can be fetched before the reading is done; later updates hang their nodes under this
  // same object.
  std::unique_ptr<gxSceneNode> root(connection.GetSceneNode());
  // Counting starts at 2 because the constructor read node 1. Three updates then bring in A, A1
  // and B.
  for (int nodes = 2; nodes <= 4; ++nodes) {
    connection.Update();
    EXPECT_EQ(connection.GetCounter(gxSceneStreamConnection::kCounterNodesRead), nodes);
    EXPECT_FALSE(connection.IsFinished());
  }
  // Having read the fourth node does not finish the connection; it takes one more Update to find
  // that nothing follows.
  connection.Update();
  EXPECT_TRUE(connection.IsFinished());
  EXPECT_EQ(Shape(*root), "Root[A[A1] B]");
}

TEST_P(StreamConnections, UnregisteredClassesBecomePlaceholders) {
  // The bytes are written while the class is still registered, so only the reading meets the
  // unknown class.
  const std::string bytes = SmallScene(GetParam());
  gxSceneNodeFactory::UnregisterClass("SceneNode");
  ts::SerialiserReader s(bytes, GetParam());
  std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
  ASSERT_NE(root, nullptr);
  // A and B are replaced by nodes named after their class, and A1 is lost along with A's own data.
  // The inner brackets belong to the placeholder names and are not added by Shape. The root
  // survives because its class, "Scene", is still registered.
  EXPECT_EQ(Shape(*root), "Root[SceneNode [unsupported] SceneNode [unsupported]]");
}

// A placeholder stands in for an unknown child but not for an unknown root: the connection is
// finished from the start and has no node to give.
TEST_P(StreamConnections, UnregisteredRootGivesNothing) {
  const std::string bytes = SmallScene(GetParam());
  gxSceneNodeFactory::UnregisterClass("Scene");
  ts::SerialiserReader s(bytes, GetParam());
  gxSceneStreamConnection connection(&*s);
  EXPECT_TRUE(connection.IsFinished());
  EXPECT_EQ(connection.GetSceneNode(), nullptr);
  // Updating a connection that ended without a root must be harmless and must not leave the shared
  // in-progress flag raised.
  connection.Update();
  EXPECT_FALSE(gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress);
  ts::SerialiserReader again(bytes, GetParam());
  EXPECT_EQ(gxSceneManager::LoadSceneNode(&*again), nullptr);
}

TEST_P(StreamConnections, SceneWritesItsFixedFogColourAndIgnoresTheOneItReads) {
  gxScene scene;
  // This colour is expected neither in the output nor in the scene read back, so it would show up
  // if either side used it.
  scene.GetEnvironment()->GetFog()->SetColor(gxColor(0.9f, 0.9f, 0.9f, 1.0f));
  tsWritingSerialiser out(GetParam());
  scene.Serialise(out);
  std::string bytes = out.Bytes();
  // Only the text form can be searched for readable values. Floats are printed to nine significant
  // digits, so 0.2 appears as 0.200000003.
  if (!GetParam()) {
    EXPECT_NE(bytes.find("fogColor        ( 0.200000003 0.300000012 0.400000006 1 )"), std::string::npos) << bytes;
  }
  ts::SerialiserReader s(bytes, GetParam());
  std::unique_ptr<gxSceneNode> read(gxSceneManager::LoadSceneNode(&*s));
  // The cast gives null both for a failed load and for a root of another class, so the one
  // assertion below covers both.
  auto* readScene = dynamic_cast<gxScene*>(read.get());
  ASSERT_NE(readScene, nullptr);
  // The grey is neither the 0.9 set above nor the 0.2, 0.3, 0.4 written, which shows that the
  // colour in the stream was not applied.
  EXPECT_EQ(readScene->GetEnvironment()->GetFog()->GetColor(), gxColor(0.5f, 0.5f, 0.5f, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, StreamConnections, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST(StreamConnection, RateIsBytesPerSecondAndNoTimeGivesNoRate) {
  ts::GraphicsLibrary library;
  // The clock is fixed before the connection is made, so that its start and the first rate query
  // fall on the same cycle. With no time elapsed the rate must be 0 and not a division by zero.
  platform::ee::SetCycleCount(1000);
  ts::SerialiserReader s(SmallScene(true), true);
  gxSceneStreamConnection connection(&*s);
  std::unique_ptr<gxSceneNode> root(connection.GetSceneNode());
  EXPECT_EQ(connection.GetCounter(gxSceneStreamConnection::kCounterBytesPerSecond), 0);
  connection.Update();
  // Half the frequency is half a second, so all the bytes over 0.5 s make twice the size per
  // second.
  platform::ee::AdvanceCycleCount(platform::ee::kCycleCounterFrequency / 2);
  EXPECT_EQ(connection.GetCounter(gxSceneStreamConnection::kCounterBytesPerSecond),
            2 * static_cast<int>(SmallScene(true).size()));
  // Gives the clock back to the host, since later tests in the process would otherwise run on the
  // frozen count.
  platform::ee::UseHostCycleCounter();
}

// Files and the registry.

TEST(SceneManager, FormatsChooseTheExtension) {
  ts::GraphicsLibrary library;
  tsTempDataRoot root;
  // The binary form is looked for under .gbin and the text form under .gtxt. Each scene exists in
  // one form only, so asking for the other must find nothing.
  root.Write("Scenes/Small.gbin", SmallScene(true));
  root.Write("Scenes/Other.gtxt", SmallScene(false));
  std::unique_ptr<gxSceneNode> binary(gxSceneManager::LoadSceneNode("Scenes/Small", gxSceneFileFormat_Binary));
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(Shape(*binary), "Root[A[A1] B]");
  std::unique_ptr<gxSceneNode> text(gxSceneManager::LoadSceneNode("Scenes/Other", gxSceneFileFormat_Text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Small", gxSceneFileFormat_Text), nullptr);
  // Paths are given without an extension; one that already carries it is not found.
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Small.gbin", gxSceneFileFormat_Binary), nullptr);
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Small", static_cast<gxSceneFileFormat>(3)), nullptr);
  EXPECT_STREQ(gxInternal_GetGlintorExtensionForFileFormat(gxSceneFileFormat_Refused), "");
  // With false as the last argument no stream comes back for any format from 0 to 3, not even for
  // Small.gbin, which exists.
  for (int format = 0; format < 4; ++format) {
    EXPECT_EQ(gxInternal_CreateGlintorFileStream("Scenes/Small", static_cast<gxSceneFileFormat>(format), false),
              nullptr);
  }
}

TEST(SceneManager, MissingFileGivesNullAndLeavesNothingAllocated) {
  ts::GraphicsLibrary library;
  tsTempDataRoot root;
  // Warm up whatever the file layer keeps for good, in both formats.
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Missing", gxSceneFileFormat_Binary), nullptr);
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Missing", gxSceneFileFormat_Text), nullptr);
  // The count of bytes in use covers the whole process, so it is taken only after both formats
  // have failed once. Anything a failed load forgot to free would raise it.
  const std::size_t before = mallinfo2().uordblks;
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Missing", gxSceneFileFormat_Binary), nullptr);
  EXPECT_EQ(gxSceneManager::LoadSceneNode("Scenes/Missing", gxSceneFileFormat_Text), nullptr);
  EXPECT_EQ(mallinfo2().uordblks, before);
}

// Format 2 ends the process with exit code 1 and a message naming the path, unlike format 3, which
// just gives null. The call runs in a death-test child, so the test process itself survives.
TEST(SceneManagerDeathTest, FormatTwoIsRefused) {
  EXPECT_EXIT(gxSceneManager::LoadSceneNode("Scenes/Small", gxSceneFileFormat_Refused), ::testing::ExitedWithCode(1),
              "\"Scenes/Small\" in format 2");
}

TEST(SceneManager, RegistryKeepsOrderAndShutdownDeletesTheScenes) {
  ts::GraphicsLibrary library;
  EXPECT_EQ(gxSceneManager::GetDefaultOptimisations(), 0u);
  auto* a = new gxScene;
  auto* b = new gxScene;
  auto* c = new gxScene;
  // Nothing has called RegisterScene: constructing a scene registers it.
  ASSERT_EQ(gxSceneManager::GetSceneCount(), 3);
  gxSceneManager::UnregisterScene(b);
  gxScene stranger;
  // b is already out, so this second call must not remove another entry. The gap b left has closed
  // and stranger came in at the end: a, c, stranger.
  gxSceneManager::UnregisterScene(b);
  ASSERT_EQ(gxSceneManager::GetSceneCount(), 3);
  EXPECT_EQ(gxSceneManager::GetScene(0), a);
  EXPECT_EQ(gxSceneManager::GetScene(1), c);
  EXPECT_EQ(gxSceneManager::GetScene(2), &stranger);
  // Shutdown deletes the scenes still registered, and stranger lives on the stack, so it has to
  // leave the registry first.
  gxSceneManager::UnregisterScene(&stranger);
  delete b;  // unregistering a scene no longer registered changes nothing
  EXPECT_EQ(gxSceneManager::GetSceneCount(), 2);
  gxSceneManager::RegisterScene(&stranger);
  gxSceneManager::UnregisterScene(&stranger);
  // Deletes a and c, which is why the test never does. The second call below finds an empty
  // registry and must do nothing.
  gxSceneManager::Shutdown();
  EXPECT_EQ(gxSceneManager::GetSceneCount(), 0);
  gxSceneManager::Shutdown();
}

// The sample disc's scene.

TEST(SampleScene, SunAndExporterInformationLoadInBothForms) {
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(ts::SampleSceneDescription(), error);
  const auto sameName = [](const qorString& nodeName, const char* name) { return nodeName == name; };
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    std::unique_ptr<gxSceneNode> scene(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(scene, nullptr);
    // Null here means either that no node is called "Sun" or that the one found is not a light.
    auto* sun = dynamic_cast<gxLight*>(scene->FindNode("Sun", sameName));
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->GetIntensity(), 0.8f);
    EXPECT_EQ(sun->GetColor(), gxColor(1.0f, 0.95f, 0.9f, 1.0f));
    auto* information =
        dynamic_cast<gxInformationNode*>(scene->FindNode(gxExporterInformation::ExporterInfo_NodeName, sameName));
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information->GetIntegerDictionary().size(), 2u);
    EXPECT_EQ(information->GetStringDictionary().at(gxExporterInformation::DocumentFilename), "Sample.scene");
    EXPECT_TRUE(information->GetBooleanDictionary().at(gxExporterInformation::CoordinateSystemIsNative));
  }
}

TEST(SampleScene, TextAndBinaryFormsLoadToEqualTrees) {
  ts::GraphicsLibrary library;
  ts::SampleSceneArchive archive;
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(ts::SampleSceneDescription(), error);
  ASSERT_EQ(error, "");
  // Indexed by the loop's bool: 0 holds the tree from text, 1 the tree from binary.
  std::unique_ptr<gxSceneNode> trees[2];
  for (const bool binary : {false, true}) {
    ts::SerialiserReader s(tl::SceneWriter(nodes, binary).Write(), binary);
    trees[binary].reset(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(trees[binary], nullptr);
  }
  // A node without a name adds only its separating space. Two spaces before Window hide one such
  // node and four before WPE_Sign hide three, together the four instances named in the message.
  EXPECT_EQ(Shape(*trees[0]), "Sample[ExporterInfo Ground[GroundGrid] BoxA BoxB BoxC Ramp Sun View  Window L0_sky PoolWater LavaPatch "
            "DetailPatch CrystalPillar FogPostNear FogPostFar OcclusionWall OcclusionWall_magic_occlusion_plane OccludedGroup[OccludedPost]"
            "    WPE_Sign[SignPane] WPE_Banner[BannerPane] WPE_Arc[ArcPostA ArcPostB] WPE_Capsule WPE_Shield]")
      << "the instances (the crate and the three braziers) show no children here";
  EXPECT_EQ(Shape(*trees[0]), Shape(*trees[1]));
  const gxSceneNode* a = trees[0].get();
  const gxSceneNode* b = trees[1].get();
  while (a && b) {
    SCOPED_TRACE(a->GetName());
    EXPECT_EQ(a->GetFlags(), b->GetFlags());
    // Only the presence of a transform is compared, not its values.
    EXPECT_EQ(a->GetLocalToParentTransform() == nullptr, b->GetLocalToParentTransform() == nullptr);
    EXPECT_FALSE(a->GetBoundingVolume() != b->GetBoundingVolume());
    EXPECT_FALSE(a->GetBoundingVolumeTree() != b->GetBoundingVolumeTree());
    EXPECT_EQ(a->GetDetailLevel(), b->GetDetailLevel());
    a = gxSceneUtil::GetNextInTreeTraversal(trees[0].get(), a, false);
    b = gxSceneUtil::GetNextInTreeTraversal(trees[1].get(), b, false);
  }
  // The loop stops when either walk runs out. The trees share no nodes, so the pointers are equal
  // only if both ended together.
  EXPECT_EQ(a, b);
}

}  // namespace
