// The creature-effects display list (phases, sub-lists captured by a switcher, the render modes' passes)
// and the creature-effects manager (state blocks, downsampled screens, the screen-effect behaviour).
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/flow/GM_FMVSystem.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_DisplayListProxy_CreatureEffects.h"
#include "game/render/displaylists/GM_DisplayListScreenEffectBehaviour.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A recording device whose state blocks are distinct objects.
class BlockDevice : public tsRecordingDevice {
 public:
  // Blocks already handed back have left a null in their slot, and deleting null does nothing, so
  // this frees just the ones still outstanding.
  ~BlockDevice() override {
    for (char* block : m_blocks) delete block;
  }
  void* CreateStateBlock() override {
    // One heap byte per block gives each live block a non-null address of its own, which is what
    // lets tests tell a compiled block from a missing one.
    m_blocks.push_back(new char(0));
    RecordCall("CreateStateBlock()");
    return m_blocks.back();
  }
  void DeleteStateBlock(void* block) override {
    RecordCall("DeleteStateBlock()");
    // The slot is nulled rather than erased so that the destructor can't delete the same byte
    // twice. A pointer that matches no slot is recorded as a call and otherwise ignored.
    for (char*& held : m_blocks)
      if (held == block) {
        delete held;
        held = nullptr;
      }
  }

 private:
  std::vector<char*> m_blocks;
};

// The empty override makes the type concrete, so a mesh element can have a geometry set to draw
// without any vertex data behind it.
struct TestSet : gxGeometrySet {
  void GetDescription(gxGeometryDescription&) override {}
};

// A mesh of `count` elements, each with a geometry set of its own.
std::unique_ptr<gxMeshSurface> Mesh(const char* name, int count) {
  auto mesh = std::make_unique<gxMeshSurface>();
  mesh->SetName(name);
  for (int i = 0; i < count; ++i) {
    mesh->AppendElement(gxMeshElement(gxMaterialDefault, nullptr));
    // The set goes on the element fetched back from the mesh, not on the temporary passed to
    // AppendElement, so it is the mesh's own element that gets it.
    mesh->GetElement(i).SetGeometrySet(new TestSet);
  }
  return mesh;
}

// Records the hooks it is called with.
class RecordingSwitcher : public gmCreatureEffectSwitcher {
 public:
  // With a null list the switcher only records. With a list it also brackets the sub-list's nodes
  // with a render mode, on in PreRender and back to 0 in PostRender.
  explicit RecordingSwitcher(gmDisplayList_CreatureEffects* list, int mode = 0) : m_list(list), m_mode(mode) {}
  void PreRender(int phase, int index) override {
    calls.push_back("Pre " + std::to_string(phase) + " " + std::to_string(index));
    // The list draws the captured nodes between the two hooks, so a mode set here applies to
    // exactly those nodes.
    if (m_list != nullptr) m_list->SetRenderMode(m_mode);
  }
  void PostRender(int phase, int index) override {
    calls.push_back("Post " + std::to_string(phase) + " " + std::to_string(index));
    gmCreatureEffectSwitcher::PostRender(phase, index);
    // Without this reset, the entries filed after this one would be drawn in its mode too.
    if (m_list != nullptr) m_list->SetRenderMode(0);
  }
  std::vector<std::string> calls;

 private:
  gmDisplayList_CreatureEffects* m_list;
  int m_mode;
};

// Fixture for the display list on a recording device. The device is declared before the list so
// that it outlives it, and global state that the tests touch is put back in TearDown.
class CreatureList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The memory manager has to be running before the list is created below, and TearDown releases
    // the list before shutting it down.
    gmDisplayListMemoryManager::Startup(307200);
    // The switch is shared by the whole process, so its old value is kept and restored for tests
    // outside this fixture.
    m_wasDrawing = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_DisplayListRender);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
    matrix.SetIdentity();
    list = std::make_unique<gmDisplayList_CreatureEffects>(200);
  }
  void TearDown() override {
    list.reset();
    gmCreatureEffectsManager::Shutdown();
    // The head mesh is a local of the test body and is gone by now, so the global must not carry
    // its address into the next test.
    g_hulloxHeadNode = nullptr;
    // These two are globals as well. The crystal mode, for one, leaves the diffuse alpha at 0.5,
    // which would otherwise leak into the next test.
    g_materialStateSource_materialDiffuse.GetData()->a = 1.0f;
    g_dualTextureColorMultiplier = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, m_wasDrawing);
    gmDisplayListMemoryManager::Shutdown();
  }
  // Kept out of SetUp because one test needs the manager started with no blocks compiled.
  // Compiling makes device calls of its own, so tests that look at the call log usually clear it
  // afterwards.
  void CompileBlocks() {
    gmCreatureEffectsManager::Startup();
    gmCreatureEffectsManager::s_instance->CompileStateBlocks();
  }
  // Counts since the last ClearCalls, one per geometry set drawn. A bare scene node has none, so
  // tests built on bare nodes count transforms instead.
  int Draws() const { return static_cast<int>(device.CallsNamed("RenderGeometrySet").size()); }
  int Transforms() const { return static_cast<int>(device.CallsNamed("SetTransformModelToCamera").size()); }

  BlockDevice device;
  mlMatrix3x4 matrix;
  std::unique_ptr<gmDisplayList_CreatureEffects> list;
  bool m_wasDrawing = false;
};

TEST_F(CreatureList, ANodeAddedOutsideASubListLandsInPhaseOne) {
  gxSceneNode node;
  list->Add(node, matrix, 0);
  for (int phase = 0; phase < gmDisplayList_CreatureEffects::c_phaseCount; ++phase)
    EXPECT_EQ(list->GetPhaseNodeCount(phase), phase == 1 ? 1 : 0) << phase;
  // A proxy is the list seen through a single phase: its count and its Render cover that phase
  // alone, so the node shows up through phase1 and not through phase0.
  gmDisplayListProxy_CreatureEffects phase1(list.get(), 1), phase0(list.get(), 0);
  EXPECT_EQ(phase1.GetNodeCount(), 1);
  device.ClearCalls();
  phase0.Render();
  EXPECT_EQ(Transforms(), 0);
  phase1.Render();
  EXPECT_EQ(Transforms(), 1);
}

TEST_F(CreatureList, AnEmptySubListDrawsNothingAndCallsNoHook) {
  RecordingSwitcher switcher(list.get(), 4);
  const unsigned short subList = list->BeginSubList();
  EXPECT_TRUE(list->IsCapturing());
  // EndSubList returns how many nodes were captured since BeginSubList, here none.
  EXPECT_EQ(list->EndSubList(), 0);
  list->AddToPhase(6, subList, &switcher, 0);
  EXPECT_EQ(list->GetPhaseNodeCount(6), 1) << "filed all the same";
  device.ClearCalls();
  // The entry exists but its sub-list is empty, so the pass skips it before PreRender. Mode 4 is
  // therefore never set, and no compiled state block is needed.
  list->RenderPhase(6);
  EXPECT_TRUE(switcher.calls.empty());
  EXPECT_EQ(Transforms(), 0);
}

TEST_F(CreatureList, APhaseDrawsNodesAndSubListsInTheOrderAdded) {
  gxSceneNode a, b, c, d;
  a.SetName("a");
  RecordingSwitcher switcher(list.get());
  // The last argument reappears as the final hex argument of the node's transform call. Numbering
  // a, b, c and d from 1 to 4 thus makes the drawing order readable from the log.
  list->AddToPhase(1, a, matrix, 1);
  const unsigned short subList = list->BeginSubList();
  list->Add(b, matrix, 2);
  list->Add(c, matrix, 3);
  EXPECT_EQ(g_capturedNodes, 2);
  EXPECT_EQ(list->EndSubList(), 2);
  EXPECT_EQ(g_capturedNodes, 0);
  EXPECT_EQ(list->GetPhaseNodeCount(1), 1) << "the captured nodes are in no phase yet";
  // One captured sub-list can be filed into several phases. The nodes are stored once, and each
  // filing adds only an entry with its own switcher and index.
  list->AddToPhase(1, subList, &switcher, 7);
  list->AddToPhase(5, subList, &switcher, 8);
  list->AddToPhase(1, d, matrix, 4);
  // The six are a and d filed directly, b and c captured, and the two entries for the sub-list in
  // phases 1 and 5.
  EXPECT_EQ(list->GetNodeCount(), 6) << "sub-list entries and captured nodes alike";
  device.ClearCalls();
  list->RenderPhase(1);
  const std::vector<std::string> transforms = device.CallsNamed("SetTransformModelToCamera");
  ASSERT_EQ(transforms.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NE(transforms[i].find("0x" + std::to_string(i + 1) + ")"), std::string::npos) << i;
  // Only phase 1 was rendered, so the filing in phase 5 with index 8 has not called its hooks.
  EXPECT_EQ(switcher.calls, (std::vector<std::string>{"Pre 1 7", "Post 1 7"}));
  list->Clear();
  EXPECT_EQ(list->GetNodeCount(), 0);
  EXPECT_EQ(list->GetSubListCount(), 0);
}

// Sub-lists that start and end at every place in the node list's chunks draw exactly their own nodes.
TEST_F(CreatureList, SubListsDrawTheirOwnNodesAcrossChunks) {
  // The sizes below are chosen around this number so that sub-lists begin and end on, just before
  // and just after a chunk boundary.
  const int perChunk = static_cast<int>(gmDisplayListMemoryManager::kBlockPayload / gmDisplayListBase::kEntrySize);
  // This is the exact sum of the sizes: (n - 1) + 1 + n + 0 + (n + 2) + 3 = 3n + 5, with n entries
  // per chunk.
  std::vector<gxSceneNode> nodes(static_cast<std::size_t>(perChunk) * 3 + 5);
  std::vector<std::unique_ptr<RecordingSwitcher>> switchers;
  // In order: all but the last slot of a chunk, that last slot alone, a whole chunk, nothing at a
  // boundary, a chunk and two more, then a start in mid-chunk.
  const int sizes[] = {perChunk - 1, 1, perChunk, 0, perChunk + 2, 3};
  std::vector<std::pair<unsigned short, int>> subLists;
  std::size_t next = 0;
  for (int size : sizes) {
    switchers.push_back(std::make_unique<RecordingSwitcher>(list.get()));
    const unsigned short subList = list->BeginSubList();
    // The sub-list is not in subLists until its capture ends, so the size is this sub-list's own
    // index, 0 to 5, and tags its nodes for the check below.
    for (int i = 0; i < size; ++i) list->Add(nodes[next++], matrix, static_cast<unsigned int>(subLists.size()));
    ASSERT_EQ(list->EndSubList(), size);
    subLists.emplace_back(subList, size);
  }
  // Filing happens after every capture is finished, so each sub-list must find its nodes by its
  // own stored range and not by being the latest one.
  for (std::size_t i = 0; i < subLists.size(); ++i) list->AddToPhase(0, subLists[i].first, switchers[i].get(), 0);
  device.ClearCalls();
  list->RenderPhase(0);
  const std::vector<std::string> transforms = device.CallsNamed("SetTransformModelToCamera");
  std::size_t at = 0;
  for (std::size_t i = 0; i < subLists.size(); ++i) {
    for (int k = 0; k < subLists[i].second; ++k, ++at) {
      ASSERT_LT(at, transforms.size());
      // The leading comma and closing bracket pin the match to the whole last argument. The
      // indexes stay below 10, so decimal and hex digits agree.
      EXPECT_NE(transforms[at].find(", 0x" + std::to_string(i) + ")"), std::string::npos) << i << " " << k;
    }
    // A sub-list with nodes gets one PreRender and one PostRender however many chunks it spans;
    // the empty one gets neither.
    EXPECT_EQ(switchers[i]->calls.size(), subLists[i].second == 0 ? 0u : 2u) << i;
  }
  // Catches extra draws at the end, which the loop above would not reach.
  EXPECT_EQ(at, transforms.size());
}

// A switcher over a creature's nodes captures them while the traversal passes it and files the sub-list into
// its effect's phases: phase 1 alone without an effect, phases 1 and 6 for a shock; with effects off the nodes
// go to phase 1 as they are.
TEST_F(CreatureList, TheSwitcherCapturesItsSubtreeIntoItsEffectsPhases) {
  gxCamera camera;
  gxViewport viewport(gxDeviceRect(0, 0, 640, 448));
  // Only slot 4 holds a list, and the switcher and its nodes all use index 4, so everything the
  // walk adds ends up there.
  gxDisplayList* lists[32] = {};
  lists[4] = list.get();
  auto* switcher = new gmCreatureEffectSwitcher;
  switcher->SetDisplayListIndex(4);
  gxSceneNode root;
  switcher->SetParent(&root, gxSceneNode::kLastChild);
  for (int i = 0; i < 3; ++i) {
    auto* node = new gxSceneNode;
    node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
    node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
    node->SetDisplayListIndex(4);
    node->SetParent(switcher, gxSceneNode::kLastChild);
  }
  // Each call stands for a fresh frame: the list is emptied, then the switcher alone is culled
  // under a new traversal.
  auto cull = [&] {
    list->Clear();
    gxSceneTraversalInfo walk(lists, 32, viewport, 0u, 0u, camera);
    *walk.PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(&walk);
    switcher->Cull();
    // The walk is a local of this lambda, so the static pointer has to be cleared before it goes
    // out of scope.
    gxSceneTraversalInfo::SetTraversalInfo(nullptr);
  };
  cull();
  EXPECT_EQ(list->GetSubListCount(), 1);
  EXPECT_EQ(list->GetPhaseNodeCount(1), 1) << "no effect: one entry in phase 1";
  EXPECT_EQ(list->GetPhaseNodeCount(6), 0);
  // The total includes the single sub-list entry in phase 1. Taking it off leaves the captured
  // nodes, the figure the later counts are compared with.
  const int captured = list->GetNodeCount() - 1;
  EXPECT_GE(captured, 3) << "the three nodes (and the switcher's own entries)";
  device.ClearCalls();
  list->RenderPhase(1);
  EXPECT_EQ(Transforms(), captured);

  switcher->SetEffect(4);
  cull();
  EXPECT_EQ(list->GetSubListCount(), 1);
  EXPECT_EQ(list->GetPhaseNodeCount(1), 1) << "one sub-list entry";
  EXPECT_EQ(list->GetPhaseNodeCount(6), 1);
  // The second phase costs one more entry and no second copy of the nodes: with 3 captured, the
  // total goes from 4 to 5.
  EXPECT_EQ(list->GetNodeCount(), captured + 2) << "the captured nodes and the two entries";
  // Phase 6 draws in the effect's render mode, and a mode without a compiled block ends the
  // program, so the blocks must exist before this pass.
  CompileBlocks();
  device.ClearCalls();
  list->RenderPhase(6);
  EXPECT_EQ(list->GetRenderMode(), 0) << "reset after the pass";
  EXPECT_EQ(Transforms(), captured);
  // The flag is static, so it is off only for this one cull and is set back before any expectation
  // runs.
  gmCreatureEffectSwitcher::s_effectsEnabled = false;
  cull();
  gmCreatureEffectSwitcher::s_effectsEnabled = true;
  EXPECT_EQ(list->GetSubListCount(), 0) << "effects off: nothing captured";
  EXPECT_EQ(list->GetPhaseNodeCount(1), captured) << "the nodes as they are";
  // The scene is local and goes before the fixture's list does, so the entries that refer to its
  // nodes are dropped first.
  list->Clear();
}

TEST_F(CreatureList, The201stSubListOfAFrameIsFatal) {
  // Even empty sub-lists use up a place, so these 200 rounds fill the table without adding a
  // single node.
  for (int i = 0; i < 200; ++i) {
    list->BeginSubList();
    list->EndSubList();
  }
  // The death check runs in a child process, so this process carries on with its list still full
  // and can go on to test Clear.
  EXPECT_EXIT(list->BeginSubList(), ::testing::ExitedWithCode(1), "200 sub-lists");
  list->Clear();
  EXPECT_EQ(list->BeginSubList(), 0) << "a new frame starts over";
}

TEST_F(CreatureList, AModeWhoseStateBlockWasNeverCompiledIsFatalNamingTheEffect) {
  // Started but not compiled: the manager is there to be asked, and has no block for effect 14 to
  // give.
  gmCreatureEffectsManager::Startup();
  auto mesh = Mesh("Body", 1);
  RecordingSwitcher switcher(list.get(), 14);
  const unsigned short subList = list->BeginSubList();
  list->Add(*mesh, matrix, 0);
  list->EndSubList();
  list->AddToPhase(6, subList, &switcher, 0);
  EXPECT_EXIT(list->RenderPhase(6), ::testing::ExitedWithCode(1), "effect 14 was never compiled");
}

// Draws the mesh once in phase 6 with the mode set around it.
void DrawInMode(gmDisplayList_CreatureEffects& list, gxSceneNode& node, int mode, const mlMatrix3x4& matrix) {
  RecordingSwitcher switcher(&list, mode);
  const unsigned short subList = list.BeginSubList();
  list.Add(node, matrix, 0);
  list.EndSubList();
  list.AddToPhase(6, subList, &switcher, 0);
  list.RenderPhase(6);
  // The entry holds a pointer to the switcher on this function's stack, so the list must not keep
  // it past the return.
  list.Clear();
}

TEST_F(CreatureList, ModeEighteenDrawsOnlyTheBossHead) {
  CompileBlocks();
  auto head = Mesh("Head", 2);
  auto arm = Mesh("Arm", 2);
  // This global is how the mode learns which node is the head, so it has to be set before the
  // pass.
  g_hulloxHeadNode = head.get();
  device.ClearCalls();
  DrawInMode(*list, *arm, 18, matrix);
  EXPECT_EQ(Draws(), 0);
  DrawInMode(*list, *head, 18, matrix);
  // Both elements of the head are drawn, while the arm's two added nothing to the same running
  // count.
  EXPECT_EQ(Draws(), 2);
  EXPECT_EQ(head->GetElement(0).GetGeometrySet()->GetShaderBlock(), gxGeometrySet::kNoShaderBlock)
      << "the element's block comes back";
}

TEST_F(CreatureList, ModeNineteenDrawsOnlyFlaggedSurfacesAndUnknownModesNothing) {
  CompileBlocks();
  auto plain = Mesh("Plain", 1);
  auto flagged = Mesh("Flagged", 1);
  flagged->SetMeshAttribute(0x40000000, true);
  device.ClearCalls();
  DrawInMode(*list, *plain, 19, matrix);
  EXPECT_EQ(Draws(), 0);
  DrawInMode(*list, *flagged, 19, matrix);
  EXPECT_EQ(Draws(), 1);
  // The flagged surface is used because mode 19 has just drawn it, so a count that stays at 1 is
  // down to the modes and not to the mesh.
  for (int mode : {2, 8, 9, 10, 11, 17, 21}) DrawInMode(*list, *flagged, mode, matrix);
  EXPECT_EQ(Draws(), 1);
}

TEST_F(CreatureList, CrystalLeavesTheOpacityAtHalfAndTranslucentPutsItBack) {
  CompileBlocks();
  auto mesh = Mesh("Body", 2);
  gxColor& diffuse = *g_materialStateSource_materialDiffuse.GetData();
  diffuse.a = 0.8f;
  DrawInMode(*list, *mesh, 1, matrix);
  EXPECT_FLOAT_EQ(diffuse.a, 0.5f) << "crystal leaves its opacity";
  EXPECT_EQ(Draws(), 2);
  // Translucent skips elements without a state block: give them one.
  int blocks[2];
  // The addresses serve only as non-null handles that mark the elements as having a block.
  for (int i = 0; i < 2; ++i) mesh->GetElement(i).SetRenderStateBlock(&blocks[i]);
  // Crystal left this at 0.5, so it is set again. The two alphas differ, 0.8 and 0.9, so that
  // putting one back in the other's place would show.
  diffuse.a = 0.8f;
  g_dualTextureColorMultiplier.a = 0.9f;
  device.ClearCalls();
  DrawInMode(*list, *mesh, 3, matrix);
  EXPECT_EQ(Draws(), 2);
  EXPECT_FLOAT_EQ(diffuse.a, 0.8f);
  EXPECT_FLOAT_EQ(g_dualTextureColorMultiplier.a, 0.9f);
  const std::vector<std::string> registers = device.CallsNamed("SetGSRegister");
  // Two writes are expected, one for each of the two elements or one at each end of the pass; only
  // the first one's value is checked.
  ASSERT_EQ(registers.size(), 2u);
  EXPECT_EQ(registers[0], "SetGSRegister(0x42, 0x44)") << "straight alpha";
  // The array is destroyed before the mesh, so the elements must let go of its addresses first.
  for (int i = 0; i < 2; ++i) mesh->GetElement(i).SetRenderStateBlock(nullptr);
}

TEST_F(CreatureList, TheMembraneOffsetRunsWithTheGameClock) {
  gmGameTime clock;
  clock.SetTickDuration(5.0f);
  clock.Tick();
  clock.Tick();
  // Asserted first because the offset is worked out from it: half of 5 is 2.5, which wraps at 2 to
  // 0.5.
  ASSERT_FLOAT_EQ(clock.Get(0.0f), 5.0f);
  list->SetMembraneOffset();
  EXPECT_FLOAT_EQ(*gmShaderContextSource::MembraneOffset.GetData(), 0.5f) << "fmod(2.5, 2)";
  CompileBlocks();
  auto mesh = Mesh("Skin", 1);
  *gmShaderContextSource::MembraneOffset.GetData() = 0.0f;
  // The offset was zeroed just above, so finding 0.5 afterwards shows that the mode's own pass
  // sets it, without a separate call to SetMembraneOffset.
  DrawInMode(*list, *mesh, 7, matrix);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::MembraneOffset.GetData(), 0.5f);
  EXPECT_EQ(Draws(), 1);
  device.ClearCalls();
  DrawInMode(*list, *mesh, 6, matrix);
  // The mesh has a single element, so two draws mean that this mode goes over it twice, where mode
  // 7 drew it once.
  EXPECT_EQ(Draws(), 2) << "the depth pass, then the membrane";
  const std::vector<std::string> masks = device.CallsNamed("SetRenderState");
  // Other render states are set during the pass too, so this looks for the call anywhere in the
  // log and does not check its place.
  EXPECT_NE(std::find(masks.begin(), masks.end(), "SetRenderState(15, 0)"), masks.end());
}

TEST_F(CreatureList, ElectricShockTurnsDepthWriteOffAroundItsElementsEvenWhenThereAreNone) {
  CompileBlocks();
  // With no elements nothing is drawn between the two settings, so they must be the last two
  // options in the log.
  auto mesh = std::make_unique<gxMeshSurface>();
  device.ClearCalls();
  DrawInMode(*list, *mesh, 4, matrix);
  const std::vector<std::string> options = device.CallsNamed("SetRenderOption");
  ASSERT_GE(options.size(), 2u);
  EXPECT_EQ(options[options.size() - 2], "SetRenderOption(7, 0)");
  // Ending on 1 matters: left at 0, the option would stay off for whatever is drawn next.
  EXPECT_EQ(options.back(), "SetRenderOption(7, 1)");
}

// Fixture for the manager without a display list. Shutting the manager down in TearDown comes
// before the device member is destroyed.
class CreatureEffectsManager : public ::testing::Test {
 protected:
  void TearDown() override {
    gmCreatureEffectsManager::Shutdown();
  }
  BlockDevice device;
};

TEST_F(CreatureEffectsManager, EffectsSixAndSevenCompileWithoutDepthTest) {
  gmCreatureEffectsManager::Startup();
  gmCreatureEffectsManager::s_instance->LoadTextures();
  // Clearing after LoadTextures keeps its device calls out of the log that is replayed below.
  device.ClearCalls();
  gmCreatureEffectsManager::s_instance->CompileStateBlocks();
  // The depth-test setting last made before each block is recorded.
  std::vector<std::string> depthTests;
  // Not reset between blocks, because a device option holds until it is changed: a block compiled
  // without setting it takes on the previous value.
  std::string last;
  for (const std::string& call : device.Calls()) {
    // Searching backwards from position 0 can match only at the start of the string, so this is a
    // prefix test.
    if (call.rfind("SetRenderOption(6, ", 0) == 0) last = call;
    if (call.rfind("GetStateBlock(", 0) == 0) depthTests.push_back(last);
  }
  // One block is fetched per effect, in order from 1 to 20, so effect e is at index e - 1. The
  // assert keeps the indexing below within bounds.
  ASSERT_EQ(depthTests.size(), 20u);
  for (int effect = 1; effect <= 20; ++effect) {
    const bool on = effect != 6 && effect != 7;
    EXPECT_EQ(depthTests[static_cast<std::size_t>(effect - 1)], on ? "SetRenderOption(6, 1)" : "SetRenderOption(6, 0)")
        << effect;
    EXPECT_NE(gmCreatureEffectsManager::s_instance->GetStateBlockOrNull(effect), nullptr);
  }
  // Effect 0 stands for no effect and has no block, which is why the loop starts at 1.
  EXPECT_EQ(gmCreatureEffectsManager::s_instance->GetStateBlockOrNull(0), nullptr);
}

TEST_F(CreatureEffectsManager, CompilingTheBlocksLeavesTheEffectSceneNodeToTheEffectSystemsSecondPhase) {
  // The effects' texture group is resolved only in that phase, after the creatures' blocks are compiled.
  gmDataDrivenEffectSystem system;
  // Only the first phase is run, so the node exists while its second-phase setup is still to come.
  system.StartupPhase1();
  gmEffectSceneNode* node = system.GetDefaultEffectSceneNode();
  ASSERT_NE(node, nullptr);
  const unsigned int before = node->GetOptimiseFlags();
  gmCreatureEffectsManager::Startup();
  gmCreatureEffectsManager::s_instance->CompileStateBlocks();
  EXPECT_EQ(node->GetOptimiseFlags(), before);
  // Guards the comparison above: had the node held this value from the start, unchanged flags
  // would prove nothing.
  EXPECT_NE(before, 0x20200u);
  system.Shutdown();
}

// Fixture on the tests' device support instead of the recording device, because these tests read
// back real surfaces, their memory ranges and device options.
class DownsampleSurfaces : public tsDeviceTest<> {
 protected:
  void TearDown() override {
    // The manager is shut down before the base TearDown so that its surfaces go while the device
    // support is still up.
    gmCreatureEffectsManager::Shutdown();
    // The movie system's request is static and would hide effects in later tests. It is withdrawn
    // only if a test has made one.
    if (gmFMVSystem::RequestsToHide()) gmFMVSystem::ReenableEffects();
    g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
    tsDeviceTest<>::TearDown();
  }
};

TEST_F(DownsampleSurfaces, MakingThemTwiceLeavesTwoTheSecondAfterTheFirst) {
  gmCreatureEffectsManager::Startup();
  gmCreatureEffectsManager& manager = *gmCreatureEffectsManager::s_instance;
  gxVideoObjectAllocationContext context{nullptr, gxVideoObjectPlacement_PlaceAtEnd, 4};
  // The second round creates the surfaces while the first pair exists. Both pointers are fetched
  // again each time, since the earlier ones may no longer be valid.
  for (int round = 0; round < 2; ++round) {
    manager.CreateDownsampleSurface(256, 16, context);
    gxRenderSurface* first = manager.GetDownsampledScreen(0);
    gxRenderSurface* second = manager.GetDownsampledScreen(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), "Downsampled Screen 1");
    EXPECT_EQ(second->GetName(), "Downsampled Screen 2");
    // The second surface starts exactly where the first ends, so the pair leaves no gap and does
    // not overlap, in either round.
    EXPECT_EQ(second->GetMemoryRange().start, first->GetMemoryRange().end) << round;
    EXPECT_NE(manager.GetDownsampledScreenTexture(), nullptr);
  }
}

TEST_F(DownsampleSurfaces, AHidingMovieSkipsTheCopyButTheScreenEffectGroupStillLoads) {
  gmCreatureEffectsManager::Startup();
  gmCreatureEffectsManager& manager = *gmCreatureEffectsManager::s_instance;
  gxVideoObjectAllocationContext context{nullptr, gxVideoObjectPlacement_PlaceAtEnd, 4};
  manager.CreateDownsampleSurface(256, 16, context);
  // PreRender selects a shader group through this manager, so it must be up first. The fixture
  // does not know of it, so the test shuts it down itself.
  gmShaderManager::Startup(false);
  gmDisplayListScreenEffectBehaviour behaviour(nullptr);
  // A movie's mode that borrows render memory hides the game from the moment it is chosen.
  gmFMVSystem::SetPlayMode(gmFMVSystem::PlayMode_FrameBuffer);
  ASSERT_TRUE(gmFMVSystem::RequestsToHide());
  // A marker value: the copy would overwrite the projection, so finding 7 after PreRender shows
  // that the copy was skipped.
  manager.GetScreenProjection().row0.x = 7.0f;
  behaviour.PreRender();
  EXPECT_EQ(manager.GetScreenProjection().row0.x, 7.0f);
  EXPECT_EQ(gmShaderManager::GetInstance()->GetCurrentShaderGroup(), gmShaderGroup_ScreenEffects);
  EXPECT_TRUE(device->GetRenderOption(gxRenderOption_DepthWriteEnable)) << "off, then on again";
  gmShaderManager::Shutdown();
}

TEST_F(DownsampleSurfaces, DualFieldCopiesTheTopHalfOfTheFrameBuffer) {
  gxRenderScheme* scheme = device->GetRenderScheme();
  ASSERT_NE(scheme, nullptr);
  gxRenderSurface* frame = scheme->GetFrameBuffer(gxFrameBufferStatus_Back);
  ASSERT_NE(frame, nullptr);
  const gxDeviceRect whole = frame->GetDeviceRect();
  const gxDeviceRect single = gmDisplayListScreenEffectBehaviour::CopySourceRect(*frame);
  EXPECT_EQ(single.bottom, whole.bottom);
  // The flag is global, so it is on for this one call only and off again before the expectations.
  g_gxPS2_easyDualFieldEnabled = true;
  const gxDeviceRect dual = gmDisplayListScreenEffectBehaviour::CopySourceRect(*frame);
  g_gxPS2_easyDualFieldEnabled = false;
  EXPECT_EQ(dual.left, whole.left);
  EXPECT_EQ(dual.top, whole.top);
  EXPECT_EQ(dual.right, whole.right);
  // Only the bottom edge moves: with the top at 0, a bottom of 448 becomes 224.
  EXPECT_EQ(dual.bottom, whole.bottom * 0.5f);
}

}  // namespace
