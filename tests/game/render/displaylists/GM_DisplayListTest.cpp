// The game's display lists: the block pool, the chunked, sorted, proxy and dispatch lists, the constant-state
// list's filter, the master effect-group switcher and the node-count sum.
#include "game/render/displaylists/GM_CalculateSumOfDisplayListNodeCounts.h"
#include "game/render/displaylists/GM_DisplayList.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_DisplayList_ConstantState.h"
#include "game/render/displaylists/GM_DisplayList_Dispatch.h"
#include "game/render/displaylists/GM_DisplayList_Proxy.h"
#include "game/render/displaylists/GM_DisplayList_SortPerNode.h"
#include "game/render/scenes/GM_MasterEffectGroupSwitcher.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/device/GX_Viewport.h"
#include "tests/support/TS_CountingDisplayList.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how display lists store, order, forward and draw their entries, and how the pool hands
// out and takes back the blocks behind the chunked list. Nodes go in through Add with a matrix; on
// Render, DrawnNode appends its name to g_drawn, so drawing order can be compared as a list of
// names. The fixture starts the pool for each test and clears g_drawn, which all tests share.
// Dispatching adds a current scene traversal, whose slot table is where the dispatch lists find
// their destinations, so Start has to run before anything is added to one.
std::vector<std::string> g_drawn;

class DrawnNode : public gxSceneNode {
 public:
  explicit DrawnNode(const std::string& name) { SetName(name.c_str()); }
  void Render() override { g_drawn.push_back(GetName()); }
};

// A list that only counts what it is given.
using CountingList = ts::CountingDisplayList;

// Moves along z alone, so z is both the depth the sorted list compares and a tag by which a stored
// entry can be recognised.
mlMatrix3x4 At(float z) {
  mlMatrix3x4 m;
  m.SetIdentity();
  m.SetTranslation(mlVector3D(0.0f, 0.0f, z));
  return m;
}

class DisplayLists : public ::testing::Test {
 protected:
  void SetUp() override {
    g_drawn.clear();
    gmDisplayListMemoryManager::Startup(307200);
    m_wasDrawing = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_DisplayListRender);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
  }
  void TearDown() override {
    // The current traversal is a static pointer, so it is dropped here and the next test does not
    // start with this one's.
    gxSceneTraversalInfo::SetTraversalInfo(nullptr);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, m_wasDrawing);
    gmDisplayListMemoryManager::Shutdown();
    g_drawn.clear();
  }
  // Dereferences the instance, so it may be called between Startup and Shutdown alone; outside
  // them the instance is null.
  static gmDisplayListMemoryManager& Memory() { return *gmDisplayListMemoryManager::GetInstance(); }

  tsRecordingDevice device;
  bool m_wasDrawing = false;
};

// The cases fit a cost of 4076 bytes a block, rounded down: 307200 / 4076 is about 75.4 and gives
// 75, and 4075 gives none. A budget too small for one block still creates the manager, with zero
// blocks.
TEST(DisplayListMemory, BudgetGivesWholeBlocks) {
  struct Case {
    unsigned int budget;
    int blocks;
  } cases[] = {{307200, 75}, {512000, 125}, {4075, 0}, {4076, 1}};
  for (const Case& c : cases) {
    gmDisplayListMemoryManager::Startup(c.budget);
    ASSERT_NE(gmDisplayListMemoryManager::GetInstance(), nullptr);
    EXPECT_EQ(gmDisplayListMemoryManager::GetInstance()->GetBlockCount(), c.blocks) << c.budget;
    EXPECT_EQ(gmDisplayListMemoryManager::GetInstance()->GetFreeBlockCount(), c.blocks) << c.budget;
    gmDisplayListMemoryManager::Shutdown();
    EXPECT_EQ(gmDisplayListMemoryManager::GetInstance(), nullptr);
  }
}

// An entry takes 80 bytes and a chunk holds 50, so 50 entries use one of the 75 blocks and the
// 51st takes another, leaving 73.
TEST_F(DisplayLists, FiftyFirstEntryOpensSecondChunkWhichHeadsFreeListAfterClear) {
  gmDisplayList list;
  EXPECT_EQ(list.GetItemSize(), 80u);
  EXPECT_EQ(list.GetItemsPerChunk(), 50u);
  DrawnNode node("n");
  for (int i = 0; i < 50; ++i) list.Add(node, At(0.0f), 0);
  EXPECT_EQ(list.GetFirstChunk(), list.GetLastChunk());
  EXPECT_EQ(Memory().GetFreeBlockCount(), 74);
  list.Add(node, At(0.0f), 0);
  void* first = list.GetFirstChunk();
  void* second = list.GetLastChunk();
  EXPECT_NE(first, second);
  // Link reads the pointer to the next block; the same link chains the chunks of a list and the
  // blocks of the free list.
  EXPECT_EQ(gmDisplayListMemoryManager::Link(first), second);
  EXPECT_EQ(list.GetNodeCount(), 51);
  EXPECT_EQ(Memory().GetFreeBlockCount(), 73);

  list.Clear();
  EXPECT_EQ(list.GetNodeCount(), 0);
  EXPECT_EQ(list.GetFirstChunk(), nullptr);
  // Clear gives the blocks back first to last, each going on the head of the free list. The second
  // chunk therefore ends up as head and links to the first.
  EXPECT_EQ(Memory().GetFreeHead(), second);
  EXPECT_EQ(gmDisplayListMemoryManager::Link(second), first);
  EXPECT_EQ(Memory().GetFreeBlockCount(), 75);
}

// 120 entries fill chunks of 50, 50 and 20, so both the iterator and Render must cross two chunk
// borders without losing the order. Entry i carries i as its clip flags and as its z, which shows
// up a swap or a skip.
TEST_F(DisplayLists, EntriesAreAlignedAndDrawnInInsertionOrderAcrossChunks) {
  gmDisplayList list;
  std::vector<std::unique_ptr<DrawnNode>> nodes;
  std::vector<std::string> expected;
  for (int i = 0; i < 120; ++i) {
    nodes.push_back(std::make_unique<DrawnNode>("n" + std::to_string(i)));
    expected.push_back("n" + std::to_string(i));
    list.Add(*nodes.back(), At(static_cast<float>(i)), static_cast<unsigned int>(i));
  }
  gmDisplayListBase::Iterator it(list);
  int count = 0;
  while (auto* entry = static_cast<gmDisplayListEntry*>(it.Next())) {
    // The matrix inside the entry must lie on a 16-byte boundary in every chunk, not just in the
    // first.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&entry->modelToCamera) % 16, 0u);
    EXPECT_EQ(entry->clipFlags, static_cast<unsigned int>(count));
    EXPECT_FLOAT_EQ(entry->modelToCamera.row3.z, static_cast<float>(count));
    ++count;
  }
  EXPECT_EQ(count, 120);
  device.ClearCalls();
  list.Render();
  EXPECT_EQ(g_drawn, expected);
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 120u);
  // Drawing keeps the entries.
  EXPECT_EQ(list.GetNodeCount(), 120);
}

TEST_F(DisplayLists, DestroyedListGivesItsBlocksBack) {
  DrawnNode node("n");
  {
    gmDisplayList list;
    // 101 entries need three chunks, 50 + 50 + 1, so 75 - 3 = 72 blocks stay free until the scope
    // ends and the destructor returns them.
    for (int i = 0; i < 101; ++i) list.Add(node, At(0.0f), 0);
    EXPECT_EQ(Memory().GetFreeBlockCount(), 72);
  }
  EXPECT_EQ(Memory().GetFreeBlockCount(), 75);
}

// Uses no fixture, because it needs a pool of a single block: 50 entries fill it and the 51st
// finds none free. The statement runs in a child process, so neither that pool nor the exit
// reaches the other tests.
TEST(DisplayListMemoryDeath, NoFreeBlockIsFatal) {
  EXPECT_EXIT(
      {
        gmDisplayListMemoryManager::Startup(4076);
        gmDisplayList list;
        DrawnNode node("n");
        for (int i = 0; i < 51; ++i) list.Add(node, At(0.0f), 0);
      },
      ::testing::ExitedWithCode(1), "out of display-list blocks");
}

// The ten depths are 0 to 9 shuffled and fill the list exactly to its capacity, which must still
// be accepted. A larger z is further away and is drawn earlier.
TEST_F(DisplayLists, SortedListTakesItsCapacityAndDrawsFurthestFirst) {
  gmDisplayList_SortPerNode list(10);
  std::vector<std::unique_ptr<DrawnNode>> nodes;
  const float depths[10] = {3, 9, 1, 7, 5, 2, 8, 0, 6, 4};
  for (float z : depths) {
    nodes.push_back(std::make_unique<DrawnNode>("z" + std::to_string(static_cast<int>(z))));
    list.Add(*nodes.back(), At(z), 0);
  }
  EXPECT_EQ(list.GetNodeCount(), 10);
  list.Render();
  EXPECT_EQ(g_drawn, (std::vector<std::string>{"z9", "z8", "z7", "z6", "z5", "z4", "z3", "z2", "z1", "z0"}));
  list.Clear();
  EXPECT_EQ(list.GetNodeCount(), 0);
  // Reserve can also lower the capacity, here from 10 to 2; the list has been cleared beforehand.
  list.Reserve(2);
  EXPECT_EQ(list.GetCapacity(), 2);
  EXPECT_EQ(list.GetNodeCount(), 0);
}

// Sorting by the matrix alone would put "far" first, 12 against 5. With the volume centre carried
// through the matrix, "near" lies at 15 and is drawn first.
TEST_F(DisplayLists, SortedListUsesTheNodeVolumeCentre) {
  gmDisplayList_SortPerNode list(2);
  DrawnNode near("near"), far("far");
  gxBoundingVolume volume;
  volume.SetSphereCentre(mlVector3D(0.0f, 0.0f, 10.0f));
  near.SetBoundingVolume(volume);  // 5 + 10 = 15 after the matrix
  list.Add(near, At(5.0f), 0);
  list.Add(far, At(12.0f), 0);  // 12
  list.Render();
  EXPECT_EQ(g_drawn, (std::vector<std::string>{"near", "far"}));
}

// The capacity is a hard limit: the eleventh entry ends the process instead of growing the list.
// No pool is started here, so the ten entries before it do not come from pool blocks.
TEST(SortedListDeath, EleventhEntryOfTenIsFatal) {
  EXPECT_EXIT(
      {
        gmDisplayList_SortPerNode list(10);
        DrawnNode node("n");
        for (int i = 0; i < 11; ++i) list.Add(node, At(0.0f), 0);
      },
      ::testing::ExitedWithCode(1), "more than 10 entries");
}

// The proxy holds no entries, so its count stays 0 and clearing it leaves the target's two in
// place. Whoever wants the target emptied must clear the target.
TEST_F(DisplayLists, ProxyForwardsButCountsNothing) {
  gmDisplayList target;
  gmDisplayList_Proxy proxy(&target);
  DrawnNode node("n");
  proxy.Add(node, At(0.0f), 0);
  proxy.Add(node, At(0.0f), 0);
  EXPECT_EQ(target.GetNodeCount(), 2);
  EXPECT_EQ(proxy.GetNodeCount(), 0);
  proxy.Clear();
  EXPECT_EQ(target.GetNodeCount(), 2);
}

// The plain node is dropped silently, not reported as an error, so the count is 1 after two calls
// of Add.
TEST_F(DisplayLists, ConstantStateListTakesMeshSurfacesOnly) {
  gmDisplayList_ConstantState list;
  DrawnNode plain("plain");
  gxMeshSurface mesh;
  list.Add(plain, At(0.0f), 0);
  list.Add(mesh, At(0.0f), 0);
  EXPECT_EQ(list.GetNodeCount(), 1);
  EXPECT_EQ(list.GetShaderBlock(), 0x80000001u);
  EXPECT_EQ(list.GetSurfaceKey(), -1);
  EXPECT_TRUE(list.IsConstantStateEnabled());
  list.Render();
  // The renderer pointer is static and shared by mesh surfaces, so it must be null again once
  // Render returns.
  EXPECT_EQ(gxMeshSurface::s_renderer, nullptr);
}

// A traversal over 32 counting lists, made current.
class Dispatching : public DisplayLists {
 protected:
  // The table must have 32 entries, as that length is fixed in the call; unused slots may be null.
  // A test that changes its table calls this again, which replaces the earlier walk and makes the
  // new one current.
  void Start(gxDisplayList* const* slots) {
    walk = std::make_unique<gxSceneTraversalInfo>(slots, 32, viewport, 0u, 0u, camera);
    gxSceneTraversalInfo::SetTraversalInfo(walk.get());
  }
  void TearDown() override {
    walk.reset();
    DisplayLists::TearDown();
  }
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxCamera camera;
  std::unique_ptr<gxSceneTraversalInfo> walk;
};

// Slots 11 to 27 are 17 lists, and without 21 there are 16, which is the first sum. The dispatch
// lists in slots 28 and 29 add nothing to it. Index 28 then adds one to each of the 28 lists,
// giving 16 + 28 = 44.
TEST_F(Dispatching, EffectsDispatchReachesElevenToTwentySevenButTwentyOne) {
  CountingList counting[28];
  gmDisplayList_Dispatch all(28), effects(29);
  gxDisplayList* slots[32] = {};
  for (int i = 0; i < 28; ++i) slots[i] = &counting[i];
  slots[28] = &all;
  slots[29] = &effects;
  Start(slots);
  DrawnNode node("switcher");
  effects.Add(node, At(0.0f), 0);
  for (int i = 0; i < 28; ++i) {
    const bool reached = i >= 11 && i != 21;
    EXPECT_EQ(counting[i].count, reached ? 1 : 0) << i;
  }
  EXPECT_EQ(gmCalculateSumOfDisplayListNodeCounts(), 16);
  // Index 28 reaches each of the 28 different lists once.
  all.Add(node, At(0.0f), 0);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(counting[i].count, (i >= 11 && i != 21) ? 2 : 1) << i;
  // Any other index forwards nothing.
  gmDisplayList_Dispatch other(5);
  // Index 5 has no destinations, so the sum stays at 44.
  other.Add(node, At(0.0f), 0);
  EXPECT_EQ(gmCalculateSumOfDisplayListNodeCounts(), 44);
}

// Index 28 counts destinations, not slots: a proxy stands for its target, so 28 proxies of one
// list lead to a single Add. Without that the node would be stored, and drawn, 28 times.
TEST_F(Dispatching, AllDispatchReachesSharedTargetOnceAndLookAlikeListsEach) {
  gmDisplayList target;
  std::vector<std::unique_ptr<gmDisplayList_Proxy>> proxies;
  gmDisplayList_Dispatch all(28);
  gxDisplayList* slots[32] = {};
  for (int i = 0; i < 28; ++i) {
    proxies.push_back(std::make_unique<gmDisplayList_Proxy>(&target));
    slots[i] = proxies.back().get();
  }
  slots[28] = &all;
  Start(slots);
  DrawnNode node("n");
  all.Add(node, At(0.0f), 0);
  EXPECT_EQ(target.GetNodeCount(), 1);

  // The target itself in a slot after its proxies is the same destination.
  slots[11] = &target;
  Start(slots);
  // Emptied so that the expected 1 comes from the next Add alone.
  target.Clear();
  all.Add(node, At(0.0f), 0);
  EXPECT_EQ(target.GetNodeCount(), 1);

  // Two different lists of the same kind and item size are two destinations.
  gmDisplayList a, b;
  gxDisplayList* plain[32] = {};
  plain[3] = &a;
  plain[7] = &b;
  plain[28] = &all;
  Start(plain);
  // Slots 3 and 7 are the only lists besides the dispatcher; the null slots between them are
  // passed over.
  all.Add(node, At(0.0f), 0);
  EXPECT_EQ(a.GetNodeCount(), 1);
  EXPECT_EQ(b.GetNodeCount(), 1);
}

TEST_F(DisplayLists, MasterEffectGroupSwitcherTurnsStateBlockModeOffAroundItsTree) {
  gmMasterEffectGroupSwitcher switcher;
  // This is the value the recording device reports for a render state. PreRenderTree saves it and
  // writes 0, and PostRenderTree writes the saved 1 back, so the two have to be called in that
  // order.
  device.renderStateAnswer = 1;
  device.ClearCalls();
  switcher.PreRenderTree();
  EXPECT_EQ(switcher.GetSavedStateBlockMode(), 1);
  switcher.PostRenderTree();
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(24, 0)", "SetRenderState(24, 1)"}));
}

}  // namespace
