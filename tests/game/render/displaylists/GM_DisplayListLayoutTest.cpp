// The display-list manager's two layouts and the behaviours that set each list's render context.
#include "game/render/displaylists/GM_DisplayList.h"
#include "game/render/displaylists/GM_DisplayListContextSwitcher.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/shadows/GM_DisplayListShadowBehaviour.h"
#include "game/render/displaylists/GM_DisplayListSkyBehaviour.h"
#include "game/render/displaylists/GM_DisplayList_ConstantState.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "game/render/displaylists/GM_DisplayListProxy_CreatureEffects.h"
#include "game/render/displaylists/GM_DisplayList_Dispatch.h"
#include "game/render/displaylists/GM_DisplayList_Proxy.h"
#include "game/render/displaylists/GM_DisplayList_SortPerNode.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneProxy.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneWorldSpace.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which display list each slot of a scene display gets under the manager's two layouts, and
// which device calls the lists' behaviours make before and after drawing. The fixture starts the
// block pool and a recording device; a test then builds lists or a whole manager and compares the
// recorded calls as text, so their order counts as much as their values. The shadow behaviour
// finds its display through a static function pointer, which a test aims at ViewZero, and
// g_viewZero is the answer that function gives. TearDown resets both pointers, as the display they
// lead to is local to a test.
gxSceneDisplay* g_viewZero = nullptr;

// Reads g_viewZero at the moment of the call, so a test can install this function first, see the
// "no view" case, and then supply a display without installing it again.
gxSceneDisplay* ViewZero() {
  return g_viewZero;
}

// The pool lives from SetUp to TearDown, and lists local to a test body are destroyed in between,
// while there is still a pool to give their blocks back to.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    gmDisplayListMemoryManager::Startup(307200);
    // The switch is global to the process, so its earlier value is kept here and put back in
    // TearDown; otherwise one test's setting would leak into the next.
    m_wasDrawing = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_DisplayListRender);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
    node.SetName("n");
    matrix.SetIdentity();
    device.ClearCalls();
  }
  void TearDown() override {
    gmDisplayListShadowBehaviour::s_viewZeroDisplay = nullptr;
    g_viewZero = nullptr;
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, m_wasDrawing);
    gmDisplayListMemoryManager::Shutdown();
  }
  // Keeps the recorded order but drops every other kind of call, and covers what was recorded
  // since the last ClearCalls.
  std::vector<std::string> Options() const { return device.CallsNamed("SetRenderOption"); }

  tsRecordingDevice device;
  gxSceneNode node;
  mlMatrix3x4 matrix;
  bool m_wasDrawing = false;
};

TEST_F(Layout, EmptyListChangesNoState) {
  gmDisplayList list;
  // The switcher is attached to the list here, so Render itself has to decide that an empty list
  // needs neither its pre nor its post step.
  list.SetRenderBehaviour(new gmDisplayListContextSwitcher(&list, nullptr, nullptr, gmShaderGroup_StaticScene, false));
  list.Render();
  EXPECT_TRUE(device.Calls().empty());
}

// Each option is written twice, first with the opposite value and then with the wanted one. For
// depthWrite false, option 7 goes 1 then 0 before drawing and 0 then 1 after it, so the next list
// starts with depth write on. For true it is already on, and PostRender writes no option at all.
TEST_F(Layout, ContextSwitcherSetsOppositeThenWantedAndLeavesDepthWriteOn) {
  struct Case {
    bool depthWrite;
    std::vector<std::string> pre;
    std::vector<std::string> post;
  } cases[] = {
      {true, {"SetRenderOption(6, 0)", "SetRenderOption(6, 1)", "SetRenderOption(7, 0)", "SetRenderOption(7, 1)"}, {}},
      {false,
       {"SetRenderOption(6, 0)", "SetRenderOption(6, 1)", "SetRenderOption(7, 1)", "SetRenderOption(7, 0)"},
       {"SetRenderOption(7, 0)", "SetRenderOption(7, 1)"}},
  };
  for (const Case& c : cases) {
    gmDisplayList list;
    // This switcher is not attached to the list; calling its two steps by hand lets the test look
    // at the calls of each one separately.
    gmDisplayListContextSwitcher switcher(&list, nullptr, nullptr, gmShaderGroup_Undefined, c.depthWrite);
    // One entry is enough to make the list non-empty, which the state changes depend on.
    list.Add(node, matrix, 0);
    device.ClearCalls();
    switcher.PreRender();
    EXPECT_EQ(Options(), c.pre) << c.depthWrite;
    // Render state 6 follows the same opposite-then-wanted pattern, 0 and then 3, whatever the
    // depth-write setting.
    EXPECT_EQ(device.CallsNamed("SetRenderState"),
              (std::vector<std::string>{"SetRenderState(6, 0)", "SetRenderState(6, 3)"}));
    device.ClearCalls();
    switcher.PostRender();
    EXPECT_EQ(Options(), c.post) << c.depthWrite;
  }
}

TEST_F(Layout, SkyLeavesDepthWriteOffWithoutWeather) {
  gmDisplayList_ConstantState list;
  // The last argument asks for depth write, yet option 7 still has to end at 0: the sky behaviour
  // overrides the setting it was built with.
  gmDisplayListSkyBehaviour sky(&list, nullptr, nullptr, gmShaderGroup_StaticScene, true);
  sky.PreRender();  // empty: only its own depth write
  EXPECT_EQ(Options().back(), "SetRenderOption(7, 0)");
  sky.PostRender();
  // The record runs on from PreRender, so its last entry is the final option value over both
  // steps.
  EXPECT_EQ(Options().back(), "SetRenderOption(7, 0)");
}

TEST_F(Layout, StaticSceneShadowsFollowListThirteenEvenWhenEmptyButNeedViewZero) {
  gmDisplayList_SortPerNode list(100);
  gmDisplayListShadowBehaviour shadow(&list, nullptr, nullptr, gmShaderGroup_StaticScene, true);
  // Each static-scene list's shadow pass writes FRAME_1 and puts it back.
  const auto frameWrites = [this] {
    int count = 0;
    // rfind with position 0 matches at the start of the text alone, so this is a prefix test; its
    // true or false adds 1 or 0 to the count.
    for (const std::string& call : device.CallsNamed("SetGSRegister")) count += call.rfind("SetGSRegister(0x4c,", 0) == 0;
    return count;
  };
  shadow.PostRender();
  EXPECT_EQ(frameWrites(), 0);  // no view manager
  // From here the function pointer is set but ViewZero still returns null, which is a separate
  // case from having no function at all.
  gmDisplayListShadowBehaviour::s_viewZeroDisplay = &ViewZero;
  shadow.PostRender();
  EXPECT_EQ(frameWrites(), 0);  // no view 0

  gxSceneDisplay display;
  // The manager must exist before the next PostRender, because it puts the static-scene lists into
  // slots 11 and 12 of the display.
  gmDisplayListManager manager(&display, gmDisplayListManager::Layout_Main, nullptr);
  g_viewZero = &display;
  device.ClearCalls();
  shadow.PostRender();
  // Two lists, each with one write and one restore of the register, make 2 x 2 = 4.
  EXPECT_EQ(frameWrites(), 4) << "lists 11 and 12, though both are empty";
  EXPECT_EQ(shadow.GetStaticSceneList(), display.GetDisplayList(11));
  // Options 6 and 7 are switched off once and on once around both lists' passes, hence four calls
  // and not eight.
  EXPECT_EQ(Options(), (std::vector<std::string>{"SetRenderOption(6, 0)", "SetRenderOption(7, 0)",
                                                  "SetRenderOption(6, 1)", "SetRenderOption(7, 1)"}));
  // Depth write goes off for the fogged translucent entries whatever the list's setting.
  list.Add(node, matrix, 0);
  device.ClearCalls();
  shadow.PreRender();
  EXPECT_EQ(Options().back(), "SetRenderOption(7, 0)");
}

TEST_F(Layout, ShadowLayoutWithoutListOwnsTwentyEightProxiesOfTheDefaultList) {
  gxSceneDisplay display;
  // Taken before the manager is built, so the later comparison can show that slot 20 was not
  // touched.
  gxDisplayList* before20 = display.GetDisplayList(20);
  gmDisplayListManager manager(&display, gmDisplayListManager::Layout_Shadow, nullptr);
  // Slots 0 to 29 are 30 slots; leaving out 11 and 20 gives the 28 that the loop below checks one
  // by one.
  EXPECT_EQ(manager.GetOwnedLists().size(), 28u);
  gxDisplayList* fallback = gxSceneDisplay::GetDefaultDisplayList();
  // Slot 11 holds the default list itself, not a proxy to it.
  EXPECT_EQ(display.GetDisplayList(11), fallback);
  EXPECT_EQ(display.GetDisplayList(20), before20);  // left as the display had it
  for (int i = 0; i < 30; ++i) {
    if (i == 11 || i == 20) continue;
    auto* proxy = dynamic_cast<gmDisplayList_Proxy*>(display.GetDisplayList(i));
    ASSERT_NE(proxy, nullptr) << i;
    EXPECT_EQ(proxy->GetTarget(), fallback) << i;
    EXPECT_EQ(proxy->GetRenderBehaviour(), nullptr) << i;
  }
}

// Pins slot numbers, list kinds and the order of the owned lists together, so moving a list to
// another slot or changing its behaviour shows up here.
TEST_F(Layout, MainLayoutKindsBehavioursAndOrder) {
  gxSceneDisplay display;
  gxDisplayList* before30 = display.GetDisplayList(30);
  gmDisplayListManager manager(&display, gmDisplayListManager::Layout_Main, nullptr);
  const std::vector<gxDisplayList*>& owned = manager.GetOwnedLists();
  // Must stop the test on a mismatch, as the loop below indexes 30 elements.
  ASSERT_EQ(owned.size(), 30u);
  // Element i is the slot of the i-th owned list, and the order is not simply ascending: owned[11]
  // is slot 13, after 14 and 15, and owned[27] is slot 0.
  const int order[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 13, 16, 17, 18,
                       19, 20, 23, 21, 22, 24, 25, 26, 27, 1, 2, 3, 0, 28, 29};
  for (int i = 0; i < 30; ++i) EXPECT_EQ(owned[static_cast<std::size_t>(i)], display.GetDisplayList(order[i])) << i;
  EXPECT_EQ(display.GetDisplayList(30), before30);

  auto* sorted21 = dynamic_cast<gmDisplayList_SortPerNode*>(display.GetDisplayList(21));
  ASSERT_NE(sorted21, nullptr);
  EXPECT_EQ(sorted21->GetCapacity(), 250);
  auto* switcher21 = dynamic_cast<gmDisplayListContextSwitcher*>(sorted21->GetRenderBehaviour());
  ASSERT_NE(switcher21, nullptr);
  EXPECT_FALSE(switcher21->GetDepthWrite());
  EXPECT_EQ(switcher21->GetShaderGroup(), gmShaderGroup_WorldEffects);
  EXPECT_NE(dynamic_cast<gmDisplayListShadowBehaviour*>(display.GetDisplayList(13)->GetRenderBehaviour()), nullptr);
  EXPECT_NE(dynamic_cast<gmDisplayListSkyBehaviour*>(display.GetDisplayList(15)->GetRenderBehaviour()), nullptr);
  auto* sky = dynamic_cast<gmDisplayList_ConstantState*>(display.GetDisplayList(15));
  ASSERT_NE(sky, nullptr);
  EXPECT_FALSE(sky->IsConstantStateEnabled());
  // A dispatch list chooses its destinations by its index, so the index has to agree with the slot
  // it stands in.
  EXPECT_EQ(dynamic_cast<gmDisplayList_Dispatch*>(display.GetDisplayList(29))->GetDispatchIndex(), 29);
  auto* opaque1 = dynamic_cast<gmDisplayListProxy_CreatureEffects*>(display.GetDisplayList(6));
  ASSERT_NE(opaque1, nullptr);
  // Slot 6 shares the entries of the list in slot 4 but carries its own switcher, with its own
  // shader group.
  EXPECT_EQ(opaque1->GetSharedList(), display.GetDisplayList(4));
  EXPECT_EQ(dynamic_cast<gmDisplayListContextSwitcher*>(opaque1->GetRenderBehaviour())->GetShaderGroup(),
            gmShaderGroup_Creatures_Opaque1);
}

// The lists' switchers take their texture groups from the scene tree; the globe and the front-end lists have
// none; the static scene's lists are the static-scene kinds, list 0 their proxy.
TEST_F(Layout, ViewLayoutTakesTheSceneTreesTextureGroups) {
  // A device whose texture-group region is real, for the tree's groups to reach the switchers.
  struct LayoutRegionDevice : tsRecordingDevice {
    gxTextureGroupRegion* CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext*) override {
      // The caller's allocation context is ignored and an empty one is used; the region comes from
      // new, which is why the matching function below uses delete.
      return new gxTextureGroupRegion(size, gxVideoObjectAllocationContext{nullptr, 0, 0});
    }
    void DeleteTextureGroupRegion(gxTextureGroupRegion* region) override { delete region; }
  } regionDevice;
  gxSceneNode root;
  // The tree is not passed to the manager, so it has to be standing before the manager is built.
  gmSceneTreeManager tree(root, true, false);
  ASSERT_NE(tree.GetTextureRegion(), nullptr);
  gxSceneDisplay display;
  gmDisplayListManager manager(&display, gmDisplayListManager::Layout_Main, nullptr);
  const struct {
    int list;
    int type;  // -1: no group
  } cases[] = {{5, gmManagedNodeType_Creature}, {7, gmManagedNodeType_Boss0}, {11, gmManagedNodeType_StaticScene},
               {12, gmManagedNodeType_StaticScene}, {13, gmManagedNodeType_TranslucentWithFog},
               {14, gmManagedNodeType_IncidentalScene}, {15, gmManagedNodeType_Sky}, {16, gmManagedNodeType_Grass},
               {20, -1}, {21, gmManagedNodeType_Translucent}, {23, gmManagedNodeType_Effects}, {1, -1}};
  for (const auto& c : cases) {
    auto* switcher = dynamic_cast<gmDisplayListContextSwitcher*>(display.GetDisplayList(c.list)->GetRenderBehaviour());
    ASSERT_NE(switcher, nullptr) << c.list;
    // A type of -1 stands for a null group and is tested first, so it is not used to look up a
    // group in the tree.
    EXPECT_EQ(switcher->GetTextureGroup(), c.type < 0 ? nullptr : tree.GetTextureGroup(c.type)) << c.list;
  }
  auto* scene = dynamic_cast<gmDisplayList_StaticScene*>(display.GetDisplayList(11));
  ASSERT_NE(scene, nullptr);
  // Lists 11 and 14 are both static-scene lists, but of the two just 11 clears alpha first.
  EXPECT_TRUE(scene->ClearsAlphaFirst());
  EXPECT_FALSE(dynamic_cast<gmDisplayList_StaticScene*>(display.GetDisplayList(14))->ClearsAlphaFirst());
  EXPECT_NE(dynamic_cast<gmDisplayList_StaticSceneWorldSpace*>(display.GetDisplayList(12)), nullptr);
  EXPECT_NE(dynamic_cast<gmDisplayList_StaticSceneProxy*>(display.GetDisplayList(0)), nullptr);
  while (gxSceneNode* child = root.GetFirstChild()) delete child;
}

// The shared list holds the entries while each proxy files and draws its own phase.
// SetTransformModelToCamera serves as the mark of a drawn entry: rendering the shared list or the
// empty phase 1 gives none, and phase 0 gives one.
TEST_F(Layout, CreaturesAreDrawnByTheirPhaseProxyOnly) {
  gmDisplayList_CreatureEffects shared(200);
  gmDisplayListProxy_CreatureEffects phase0(&shared, 0), phase1(&shared, 1);
  phase0.Add(node, matrix, 0);
  EXPECT_EQ(shared.GetNodeCount(), 1);
  EXPECT_EQ(phase0.GetNodeCount(), 1) << "filed into the proxy's own phase";
  EXPECT_EQ(phase1.GetNodeCount(), 0);
  device.ClearCalls();
  shared.Render();
  phase1.Render();
  EXPECT_TRUE(device.CallsNamed("SetTransformModelToCamera").empty());
  phase0.Render();
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 1u);
}

}  // namespace
