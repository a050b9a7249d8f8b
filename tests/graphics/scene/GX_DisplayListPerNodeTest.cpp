/*
 * Checks that a per-node display list draws its entries in the order they were added, hands each
 * one's matrix and flags to the device, and respects its reserved room. The logging node and
 * behaviours append to one shared string, which shows how drawing and the pre and post hooks
 * interleave, while the recording device keeps its calls separately. A test clears that string
 * just before rendering, since nothing resets it between tests.
 */
#include "graphics/scene/GX_DisplayListPerNode.h"

#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

std::string g_log;

class LoggedNode : public gxSceneNode {
 public:
  explicit LoggedNode(char tag) : m_tag(tag) {}
  void Render() override { g_log += std::string("draw ") + m_tag + ";"; }

 private:
  char m_tag;
};

class LoggedBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  void PreRender() override { g_log += "pre;"; }
  void PostRender() override { g_log += "post;"; }
};

// The destructor reports through the pointer, so the flag must outlive whichever list owns the
// behaviour.
class LoggedListBehaviour : public gxDisplayListRenderBehaviour {
 public:
  explicit LoggedListBehaviour(bool* deleted = nullptr) : m_deleted(deleted) {}
  ~LoggedListBehaviour() override {
    if (m_deleted) *m_deleted = true;
  }
  void PreRender() override { g_log += "list pre;"; }
  void PostRender() override { g_log += "list post;"; }

 private:
  bool* m_deleted;
};

// The list's hooks wrap the whole run once, while those of b wrap only its own draw.
TEST(DisplayListPerNode, RendersInQueueOrderWithEachMatrix) {
  gxPerformanceManager::Startup();
  tsRecordingDevice device;
  LoggedNode a('a'), b('b');
  b.SetRenderBehaviour(new LoggedBehaviour, kBehaviourBound);
  gxDisplayListPerNode list(2);
  list.SetRenderBehaviour(new LoggedListBehaviour);
  mlMatrix3x4 moved = mlMatrix3x4Identity;
  // row3 is the translation, printed by the device as the last group, 0 0 7.
  moved.row3 = mlVector3D(0, 0, 7);
  list.Add(a, mlMatrix3x4Identity, 0x3F);
  list.Add(b, moved, 0x01000001);
  g_log.clear();
  list.Render();
  EXPECT_EQ(g_log, "list pre;draw a;pre;draw b;post;list post;");
  EXPECT_EQ(device.Calls(), (std::vector<std::string>{
                                "SetTransformModelToCamera([1 0 0; 0 1 0; 0 0 1; 0 0 0], 0x3f)",
                                "SetTransformModelToCamera([1 0 0; 0 1 0; 0 0 1; 0 0 7], 0x1000001)",
                            }));
  list.Clear();
  EXPECT_EQ(list.GetNodeCount(), 0);
}

// With the switch off, even the list's own hooks stay silent and no matrix reaches the device.
TEST(DisplayListPerNode, NothingWhileDisplayListRenderingIsOff) {
  gxPerformanceManager::Startup();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, false);
  tsRecordingDevice device;
  LoggedNode a('a');
  gxDisplayListPerNode list(1);
  list.SetRenderBehaviour(new LoggedListBehaviour);
  list.Add(a, mlMatrix3x4Identity, 0);
  g_log.clear();
  list.Render();
  EXPECT_EQ(g_log, "");
  EXPECT_TRUE(device.Calls().empty());
  // Starts the manager afresh so that the switch turned off above does not carry over into later
  // tests.
  gxPerformanceManager::Startup();
}

// The list owns its behaviour: setting null deletes the previous one. Reserve also discards
// entries already added, so the count falls from 1 to 0.
TEST(DisplayListPerNode, BehaviourOwnershipAndStorage) {
  bool deleted = false;
  gxDisplayListPerNode list(4);
  list.SetRenderBehaviour(new LoggedListBehaviour(&deleted));
  list.SetRenderBehaviour(nullptr);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(list.GetRenderBehaviour(), nullptr);
  LoggedNode a('a');
  list.Add(a, mlMatrix3x4Identity, 0);
  list.Reserve(8);
  EXPECT_EQ(list.GetNodeCount(), 0);
  list.Release();
  EXPECT_EQ(list.GetNodeCount(), 0);
}

// Release takes the reserved room down to 0, so the very first Add already fails. EXPECT_EXIT runs
// its statement in a child process, which leaves the list here unchanged for the steps that
// follow.
TEST(DisplayListPerNodeDeathTest, AddingPastTheReservedRoomIsFatal) {
  gxDisplayListPerNode list(1);
  LoggedNode a('a');
  list.Add(a, mlMatrix3x4Identity, 0);
  list.Release();
  EXPECT_EXIT(list.Add(a, mlMatrix3x4Identity, 0), ::testing::ExitedWithCode(1),
              "gxDisplayListPerNode: no room for entry 0 \\(reserved 0\\)");
  // A smaller reserve after a larger one holds no more than asked, even where the storage would.
  list.Reserve(4);
  list.Reserve(1);
  // This fills the single reserved place, so the next Add would be entry 1 and exits.
  list.Add(a, mlMatrix3x4Identity, 0);
  EXPECT_EXIT(list.Add(a, mlMatrix3x4Identity, 0), ::testing::ExitedWithCode(1),
              "gxDisplayListPerNode: no room for entry 1 \\(reserved 1\\)");
}

}  // namespace
